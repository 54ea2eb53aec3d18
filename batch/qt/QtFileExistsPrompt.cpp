/*
 * Asks in a modal form and returns the choice it recorded, since exec() gives Cancel and the close
 * box the same result.
 */
#include "batch/qt/QtFileExistsPrompt.h"

#include "batch/qt/FrmFileExists.h"

namespace quarnet {

int QtFileExistsPrompt::AskSaveOperation(const std::string& appendCaption, const std::string& overwriteCaption) {
    FrmFileExists form(registry_, settings_, owner_);
    form.SetOptionCaptions(appendCaption, overwriteCaption);
    form.exec();
    return form.SaveOperation();
}

}  // namespace quarnet
