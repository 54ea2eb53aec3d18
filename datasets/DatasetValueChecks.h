#pragma once
// The checks of a dataset or file name the user gave, one per kind of
// field: each takes the name (trimmed, a bare name already completed with
// its folder) and where it was entered, and gives a verdict; none changes a
// field, a cell or a setting. DatasetValidator applies them to a text box or
// to a block of grid cells and shows their messages.

#include <string>

#include "datasets/EntryVerdict.h"

namespace quarnet {

// What an input dataset field accepts.
enum DatasetKind { kKindCoverage = 1, kKindGrid = 14, kKindCoverageOrGrid = 19 };
// The tool writes to the input: a read-only input is refused.
inline constexpr int kAccessWrite = 2;
// Output modes: the output must be new, or only its name and folder are checked.
inline constexpr int kOutputMustBeNew = 2;
inline constexpr int kOutputNameOnly = 1;

// Where the name was entered: a text box, or the batch grid's cells, whose
// messages differ in a word or two.
enum class EntryScope { Field, Cells };

// A name holding a tab or a line break would carry the rest into the next
// word of the request.
EntryVerdict CheckEntryText(const std::string& text);
EntryVerdict CheckInputDatasetValue(const std::string& path, int kind, int access, EntryScope scope);
EntryVerdict CheckInputFileValue(const std::string& path, int access, const std::string& extension);
// mode: kOutputMustBeNew or kOutputNameOnly.
EntryVerdict CheckOutputDatasetValue(const std::string& path, int mode, EntryScope scope);
// An output file (the builder's Save) is always new.
EntryVerdict CheckOutputFileValue(const std::string& path, const std::string& extension);

// Whether the name holds no folder, and is to be completed with the remembered one.
bool IsBareName(const std::string& path);

}  // namespace quarnet
