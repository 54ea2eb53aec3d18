#pragma once
// What the check of a dataset or file name finds: whether it passes, and if
// not the refusal's message code (EntryMessages.h) with what it names. A
// check does nothing to any field, cell or window: putting the previous value
// back and showing the message are the reactions of the one who asked.

#include <string>

namespace quarnet {

struct EntryVerdict {
    bool passed = true;
    int code = 0;           // the refusal's EntryErrorCode
    std::string subject;    // what its message names
    std::string extension;  // the extension a wrong one's message names, or the kind word of one of no kind

    static EntryVerdict Pass() { return {}; }
    static EntryVerdict Refuse(int code, std::string subject, std::string extension = {}) {
        return {false, code, std::move(subject), std::move(extension)};
    }
};

}  // namespace quarnet
