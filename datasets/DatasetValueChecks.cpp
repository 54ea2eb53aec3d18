/*
 * Decides whether a dataset or file name is acceptable and reports the first rule it breaks. Each
 * check is a chain of early returns, so the order of the tests decides which message the user gets
 * when several rules are broken. Spaces are tested first, as that needs no look at the disk; then
 * come the tests of folders and files, and for outputs the rules on the last part of the path. The
 * helpers above the checks hold no state, and the disk is only read.
 */
#include "datasets/DatasetValueChecks.h"

#include "common/AsciiText.h"
#include "common/FileNameLookup.h"
#include "datasets/DatasetFiles.h"
#include "datasets/EntryMessages.h"
#include "datasets/PathHelpers.h"
#include "datasets/PathRules.h"

namespace quarnet {
namespace {

// Counted in characters, not bytes: 13 pass and 14 are refused.
constexpr std::size_t kLongestDatasetName = 13;

// Files whose presence makes a folder a coverage, inside which no dataset may be made.
constexpr const char* kCoverageMarkers[] = {"tic.adf", "dbltic.adf", "tdenv.adf", "bnd.adf", "dblbnd.adf"};

bool HasSpace(const std::string& path) { return path.find(' ') != std::string::npos; }
bool StartsWithDigit(const std::string& name) { return !name.empty() && name[0] >= '0' && name[0] <= '9'; }
bool IsHiddenName(const std::string& name) { return !name.empty() && name[0] == '.'; }

std::string LastPart(const std::string& path) { return path.substr(PathRules::LastPartStart(path)); }

std::size_t CharacterCount(const std::string& utf8) {
    std::size_t n = 0;
    // Skips UTF-8 continuation bytes, whose top two bits are 10. An e with an acute accent is the
    // bytes C3 A9: C3 counts and A9 does not, which gives one character.
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// A doubled separator after the first character; the leading one of a
// network path passes, and only the first doubled separator is looked at.
std::string DoubledSeparatorPrefix(const std::string& path) {
    const std::string doubled(2, PathRules::kSeparator);
    const std::size_t at = path.find(doubled);
    if (at == std::string::npos || at == 0) return {};
    // Writing S for the separator, aSSb has at = 1 and gives aSS, the part that the message names.
    return path.substr(0, at + 2);
}

bool HasCoverageMarker(const std::string& folder) {
    for (const char* marker : kCoverageMarkers) {
        if (HasFileIgnoringCase(folder, marker)) return true;
    }
    return false;
}

bool EndsWithExtension(const std::string& path, const std::string& extension) {
    // The size test keeps the subtraction from wrapping below zero on a short path. Exactly four
    // characters are compared, so an extension must have three letters: "tiff" would make a
    // five-character suffix that never matches.
    return path.size() >= 4 && EqualsIgnoreCase(std::string_view(path).substr(path.size() - 4), "." + extension);
}

// The words carry their own full stop because they end the message.
std::string KindWord(int kind, EntryScope scope) {
    switch (kind) {
        case kKindCoverage: return "coverage.";
        case kKindGrid: return "Grid.";
        default: return scope == EntryScope::Cells ? "Cover or Grid." : "Cover or grid.";
    }
}

// A kind outside the three listed matches nothing, so its input is refused whatever the path
// holds.
bool MatchesKind(const std::string& path, int kind) {
    switch (kind) {
        case kKindCoverage: return IsCoverage(path);
        case kKindGrid: return IsGrid(path);
        case kKindCoverageOrGrid: return IsCoverage(path) || IsGrid(path);
        default: return false;
    }
}

EntryVerdict Refuse(int code, const std::string& subject, const std::string& extension = {}) {
    return EntryVerdict::Refuse(code, subject, extension);
}

}  // namespace

// One separator anywhere, even in front, makes the name a path that is not completed.
bool IsBareName(const std::string& path) { return path.find(PathRules::kSeparator) == std::string::npos; }

EntryVerdict CheckEntryText(const std::string& text) {
    if (HasControlCharacter(text)) return Refuse(kEntryHasControlCharacters, text);
    return EntryVerdict::Pass();
}

EntryVerdict CheckInputDatasetValue(const std::string& path, int kind, int access, EntryScope scope) {
    if (HasSpace(path)) return Refuse(kEntryHasSpaces, path);
    // A path that does not exist also ends here, since neither lookup recognizes it; it has no
    // message of its own.
    if (!MatchesKind(path, kind)) return Refuse(kEntryNotOfKind, path, KindWord(kind, scope));
    if (access == kAccessWrite && IsReadOnly(path)) return Refuse(kEntryNoWriteAccess, path);
    return EntryVerdict::Pass();
}

EntryVerdict CheckInputFileValue(const std::string& path, int access, const std::string& extension) {
    if (HasSpace(path)) return Refuse(kEntryHasSpaces, path);
    if (!IsExistingFile(path)) return Refuse(kEntryDoesNotExist, path);
    // Compared only when the caller asks for an extension; an empty one accepts every file that
    // exists.
    if (!extension.empty() && !EndsWithExtension(path, extension)) return Refuse(kEntryWrongExtension, path, extension);
    if (access == kAccessWrite && IsReadOnly(path)) return Refuse(kEntryNoWriteAccess, path);
    return EntryVerdict::Pass();
}

EntryVerdict CheckOutputDatasetValue(const std::string& path, int mode, EntryScope scope) {
    const bool cells = scope == EntryScope::Cells;
    if (HasSpace(path)) return Refuse(kEntryHasSpaces, path);
    // Looked for before the folder test, so that the message names the path only as far as the
    // doubled separator.
    if (const std::string prefix = DoubledSeparatorPrefix(path); !prefix.empty()) {
        return Refuse(kEntryPathDoesNotExist, prefix);
    }
    const std::string folder = GetParentFolder(path);
    // The cell form names the whole path, the text box form the folder.
    if (!IsExistingFolder(folder)) return Refuse(kEntryPathDoesNotExist, cells ? path : folder);
    if (IsReadOnly(folder)) return Refuse(kEntryNoWriteAccess, folder);
    // With kOutputNameOnly an existing dataset of that name is accepted, but the tests of its
    // folder and name still apply.
    if (mode == kOutputMustBeNew) {
        if (IsExistingFolder(path)) return Refuse(kEntryFolderExists, path);
        if (IsExistingFile(path)) return Refuse(kEntryFileExists, path);
    }
    const std::string name = LastPart(path);
    if (CharacterCount(name) > kLongestDatasetName) return Refuse(kEntryNameTooLong, path);
    // A hidden name names no grid or coverage: refused here, before a run
    // locks it (a lock file beside it) and sends it to the engine.
    if (IsHiddenName(name)) return Refuse(kEntryNameIsHidden, path);
    // The cell form looks at the leading digit before the reserved characters.
    if (cells && StartsWithDigit(name)) return Refuse(kEntryNameBeginsWithDigit, path);
    if (const EntryVerdict reserved = CheckReservedCharacters(name); !reserved.passed) return reserved;
    // Only the text box form can be refused here, as a cell has already returned. The name 1a+b
    // gets the digit message in a cell, but in a text box it is refused for its plus sign.
    if (StartsWithDigit(name)) return Refuse(kEntryNameBeginsWithDigit, path);
    // One marker in the parent folder is enough, in any case of letters.
    if (HasCoverageMarker(folder)) return Refuse(kEntryInsideADataset, path);
    return EntryVerdict::Pass();
}

// Takes no mode: an existing folder or file of that name always refuses it. The extension goes
// along in the verdicts made here, though only the wrong-extension message prints it.
EntryVerdict CheckOutputFileValue(const std::string& path, const std::string& extension) {
    if (HasSpace(path)) return Refuse(kEntryHasSpaces, path, extension);
    if (const std::string prefix = DoubledSeparatorPrefix(path); !prefix.empty()) {
        return Refuse(kEntryPathDoesNotExist, prefix, extension);
    }
    const std::string folder = GetParentFolder(path);
    if (!IsExistingFolder(folder)) return Refuse(kEntryPathDoesNotExist, folder, extension);
    if (IsReadOnly(folder)) return Refuse(kEntryNoWriteAccess, folder, extension);
    if (IsExistingFolder(path)) return Refuse(kEntryFolderExists, path, extension);
    if (IsExistingFile(path)) return Refuse(kEntryFileExists, path, extension);
    if (!extension.empty() && !EndsWithExtension(path, extension)) return Refuse(kEntryWrongExtension, path, extension);
    const std::string name = LastPart(path);
    // The digit is tested before the reserved characters, as in the cell form of an output
    // dataset.
    if (StartsWithDigit(name)) return Refuse(kEntryNameBeginsWithDigit, path, extension);
    return CheckReservedCharacters(name);
}

}  // namespace quarnet
