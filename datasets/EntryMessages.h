#pragma once
// The refusal messages of the dataset and name validators.

#include <string>

#include "datasets/EntryVerdict.h"

namespace quarnet {

class MessageBoxService;

// Entry error codes: the detail line under "Invalid entry.".
enum EntryErrorCode {
    kEntryDoesNotExist = 1,
    kEntryHasSpaces = 2,
    kEntryNoWriteAccess = 3,
    kEntryFolderExists = 4,
    kEntryFileExists = 5,
    kEntryPathDoesNotExist = 6,
    kEntryNameTooLong = 7,
    kEntryNameBeginsWithDigit = 8,
    kEntryWrongExtension = 9,
    kEntryReservedCharacters = 10,
    kEntryInfoTableExists = 11,
    kEntryInfoTableNameTooLong = 12,
    kEntryItemExists = 13,
    kEntryItemNameHasSpaces = 14,
    kEntryItemNameTooLong = 15,
    kEntrySubclassNameHasSpaces = 16,
    kEntrySubclassExists = 17,
    kEntryNotAWorkspace = 18,
    kEntryInsideADataset = 19,
    kEntryHasControlCharacters = 20,
    kEntryNameIsHidden = 21,
    // Not under "Invalid entry.": a dataset that is not of the kind asked
    // for (the extension names the kind), a name holding a reserved character
    // (the subject names it).
    kEntryNotOfKind = 22,
    kEntryReservedCharacterNamed = 23,
};

// Shows "Invalid entry." and the detail line of the code; a code without a
// detail line shows nothing.
void ShowEntryError(MessageBoxService& boxes, int code, const std::string& subject,
                    const std::string& extension = "");

// The whole text of a refusal's message; empty for a code without one.
std::string EntryRefusalText(const EntryVerdict& verdict);
// Shows it, when there is one.
void ShowEntryRefusal(MessageBoxService& boxes, const EntryVerdict& verdict);

// A refusal when name holds one of the reserved characters, naming the first
// of them in the fixed search order.
EntryVerdict CheckReservedCharacters(const std::string& name);

}  // namespace quarnet
