#pragma once
// The question a batch script save asks when its file exists already:
// append the new block or overwrite the file (frmFileExists). The answer is
// the save operation.

#include <string>

namespace quarnet {

enum SaveOperation : int { kAppendToScript = 0, kOverwriteScript = 1, kSaveCancelled = 2 };

class FileExistsPrompt {
public:
    virtual ~FileExistsPrompt() = default;
    // Shows the two options with these captions, Append chosen, and waits.
    virtual int AskSaveOperation(const std::string& appendCaption, const std::string& overwriteCaption) = 0;
};

}  // namespace quarnet
