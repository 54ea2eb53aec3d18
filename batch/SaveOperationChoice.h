#pragma once
// frmFileExists's answer as its controls set it.

#include "batch/FileExistsPrompt.h"

namespace quarnet {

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
