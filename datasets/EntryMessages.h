#pragma once
// The refusal messages of the dataset and name validators.

#include <string>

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
};

// Shows "Invalid entry." and the detail line of the code; a code without a
// detail line shows nothing.
void ShowEntryError(MessageBoxService& boxes, int code, const std::string& subject,
                    const std::string& extension = "");

// True when name holds one of the reserved characters; the first of them in
// the fixed search order is named in a warning.
bool CheckReservedCharacters(MessageBoxService& boxes, const std::string& name);

}  // namespace quarnet
