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

// The prompt's answer as its controls set it: Append when it opens, the
// option last clicked, Cancel; OK and the window's close box keep it.
class SaveOperationChoice {
public:
    int SaveOperation() const { return operation_; }
    void OptionClicked(bool appendSelected) { operation_ = appendSelected ? kAppendToScript : kOverwriteScript; }
    void Cancelled() { operation_ = kSaveCancelled; }

private:
    int operation_ = kAppendToScript;
};

}  // namespace quarnet
