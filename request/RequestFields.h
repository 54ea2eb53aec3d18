#pragma once
// The eight fields of a Project request, defined once: the batch grid's
// columns, the dialog's fields, the checks they take and the data locks of a
// run all read this table. A column is named by its RequestColumn; its number
// (from 1) is its place in the grid and its word in a request text.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quarnet {

enum class RequestColumn { Type = 1, Input, Output, PrjFile, Method, CellSize, XRegister, YRegister };

inline constexpr int kRequestColumnCount = 8;

// The check a field takes when it was edited: in the dialog's field or in a
// block of the grid's cells.
enum class FieldCheck { None, InputDataset, OutputDataset, ProjectionFile, CellSize, XRegister, YRegister };

// The data lock a run takes on the dataset a column names.
enum class ColumnLock { None, Read, Write };

struct RequestField {
    RequestColumn column;
    std::int32_t captionId;  // the column's caption in the string table
    const char* caption;     // the same in English, until the captions are loaded
    const char* defaultValue;
    bool required;
    int width;  // in characters
    ColumnLock lock;
    FieldCheck check;
};

inline constexpr std::array<RequestField, kRequestColumnCount> kRequestFields{{
    {RequestColumn::Type, 12, "Type", "Cover", true, 10, ColumnLock::None, FieldCheck::None},
    {RequestColumn::Input, 13, "Input", "", true, 15, ColumnLock::Read, FieldCheck::InputDataset},
    {RequestColumn::Output, 14, "Output", "", true, 15, ColumnLock::Write, FieldCheck::OutputDataset},
    {RequestColumn::PrjFile, 15, "Prj File", "", true, 15, ColumnLock::Read, FieldCheck::ProjectionFile},
    {RequestColumn::Method, 16, "Resampling Method", "", false, 15, ColumnLock::None, FieldCheck::None},
    {RequestColumn::CellSize, 17, "Cell Size", "", false, 10, ColumnLock::None, FieldCheck::CellSize},
    {RequestColumn::XRegister, 18, "X Register", "", false, 10, ColumnLock::None, FieldCheck::XRegister},
    {RequestColumn::YRegister, 19, "Y Register", "", false, 10, ColumnLock::None, FieldCheck::YRegister},
}};

constexpr bool FieldsFollowColumnOrder() {
    for (std::size_t i = 0; i < kRequestFields.size(); ++i) {
        if (static_cast<std::size_t>(kRequestFields[i].column) != i + 1) return false;
    }
    return true;
}
static_assert(FieldsFollowColumnOrder(), "kRequestFields must list the columns in the order of RequestColumn");

constexpr int Number(RequestColumn column) { return static_cast<int>(column); }
constexpr const RequestField& FieldOf(RequestColumn column) {
    return kRequestFields[static_cast<std::size_t>(Number(column) - 1)];
}
// The column of a number from 1 to 8; any other raises std::out_of_range.
RequestColumn ColumnAt(int number);

// The Type cell's two values.
inline constexpr const char* kCoverType = "Cover";
inline constexpr const char* kGridType = "Grid";
// The resampling methods, in the order of the dialog's option buttons.
inline constexpr std::array<const char*, 3> kResamplingMethods = {"Nearest", "Bilinear", "Cubic"};

// The lock flags of the columns, CR LF between them: R for READ, W for WRITE.
std::string ColumnLockFlags();

// One request as the values of its fields, in their order: what the dialog's
// fields, a grid row, the command line's options and a script's line come to.
using RequestValues = std::array<std::string, kRequestColumnCount>;
constexpr const std::string& ValueOf(const RequestValues& values, RequestColumn column) {
    return values[static_cast<std::size_t>(Number(column) - 1)];
}

// The text that stands in an optional field without a value: "<optional>".
std::string UnsetOptionText();
// An optional value left out: nothing, or that text.
bool IsUnsetOption(const std::string& value);

// The values of a new grid row for a dataset of that kind: a grid's options
// unset, a coverage's empty.
std::vector<std::string> NewRowValues(const std::string& input, bool isGrid);

}  // namespace quarnet
