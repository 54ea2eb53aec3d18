/*
 * Turns a refusal's code and subject into message text and shows it as a warning. EntryRefusalText
 * words two codes itself and takes the others from DetailLine, putting a common heading in front.
 * ShowEntryRefusal shows that text, and ShowEntryError does the same for a caller that holds a
 * code instead of a verdict. CheckReservedCharacters works at the other end: it makes a verdict
 * whose subject is already worded for the message.
 */
#include "datasets/EntryMessages.h"

#include <string_view>

#include "common/AsciiText.h"
#include "resources/ResourceLibrary.h"
#include "ui/MessageBoxService.h"
#include "ui/WarningBox.h"

namespace quarnet {
namespace {

// The string table has no line for a name that holds a tab or a line break:
// such a name comes pasted, dropped or from a command line, never typed.
constexpr const char* kControlCharactersLine = "The name holds a control character: ";
// Nor for a name starting with a period, which the catalog and the engine
// take for a hidden file, never for a dataset.
constexpr const char* kHiddenNameLine = "Specified name must not begin with a period: such a name is hidden.";

// In the order they are looked for.
constexpr std::string_view kReservedCharacters = ":;',|\"][{}!@#$%^&*()<>?+-=";

// Codes that ignore subject and extension have a fixed line. An unknown code gives an empty
// string, which EntryRefusalText takes to mean no message.
std::string DetailLine(int code, const std::string& subject, const std::string& extension) {
    switch (code) {
        case kEntryDoesNotExist: return subject + ResText(23704);
        case kEntryHasSpaces: return ResText(26019);
        case kEntryNoWriteAccess: return ResText(26006) + subject + ".";
        case kEntryFolderExists: return ResText(26020) + subject + ResText(26039);
        case kEntryFileExists: return ResText(26021) + subject + ResText(26039);
        case kEntryPathDoesNotExist: return "Path " + subject + ResText(23704);
        case kEntryNameTooLong: return ResText(26022);
        case kEntryNameBeginsWithDigit: return ResText(26023);
        case kEntryWrongExtension: return ResText(26024) + extension + ResText(26025);
        case kEntryReservedCharacters: return ResText(26026);
        case kEntryInfoTableExists: return ResText(26027) + subject + ResText(26039);
        case kEntryInfoTableNameTooLong: return ResText(26028);
        case kEntryItemExists: return ResText(26029);
        case kEntryItemNameHasSpaces: return ResText(26030);
        case kEntryItemNameTooLong: return ResText(26031);
        case kEntrySubclassNameHasSpaces: return ResText(26032);
        case kEntrySubclassExists: return ResText(26033);
        case kEntryNotAWorkspace: return ResText(26034);
        case kEntryInsideADataset: return ResText(26036);
        case kEntryHasControlCharacters: return kControlCharactersLine + ShowControlCharacters(subject) + ".";
        case kEntryNameIsHidden: return kHiddenNameLine;
        default: return {};
    }
}

}  // namespace

std::string EntryRefusalText(const EntryVerdict& verdict) {
    if (verdict.code == kEntryNotOfKind) return verdict.subject + ResText(26011) + verdict.extension;
    if (verdict.code == kEntryReservedCharacterNamed) {
        return ResText(26013) + kMessageLineBreak + ResText(26018) + "'" + verdict.subject + "'.";
    }
    const std::string detail = DetailLine(verdict.code, verdict.subject, verdict.extension);
    // Without a detail line the heading is dropped too, so the caller sees an empty text and not a
    // heading alone.
    return detail.empty() ? std::string() : ResText(26035) + kMessageLineBreak + detail;
}

void ShowEntryRefusal(MessageBoxService& boxes, const EntryVerdict& verdict) {
    const std::string text = EntryRefusalText(verdict);
    if (!text.empty()) ShowWarning(boxes, text);
}

void ShowEntryError(MessageBoxService& boxes, int code, const std::string& subject, const std::string& extension) {
    ShowEntryRefusal(boxes, EntryVerdict::Refuse(code, subject, extension));
}

EntryVerdict CheckReservedCharacters(const std::string& name) {
    // The outer loop runs over the reserved characters, not over the name, so their order decides
    // which one is named: a+b;c is refused for the semicolon, though the plus sign stands first in
    // the name.
    for (char culprit : kReservedCharacters) {
        if (name.find(culprit) == std::string::npos) continue;
        // The double quote is spelled out because the message sets the subject between single
        // quotes, where the bare mark would be hard to read.
        return EntryVerdict::Refuse(kEntryReservedCharacterNamed, culprit == '"' ? "quotation mark" : std::string(1, culprit));
    }
    return EntryVerdict::Pass();
}

}  // namespace quarnet
