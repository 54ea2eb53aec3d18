/*
 * Checks one row of the request grid as a complete request and stops at the first part refused.
 * The type is settled first, since it decides which kind the input must be and whether the grid
 * options are looked at. Datasets and the projection file are checked through GridCellField, which
 * stands for a cell where the validators expect a field. Validators and their state are made anew
 * in each check, so no result carries over from one row to the next.
 */
#include "dialog/RequestRowCheck.h"

#include "batch/BatchGridModel.h"
#include "batch/GridCellField.h"
#include "common/AsciiText.h"
#include "common/NumberService.h"
#include "datasets/DatasetValidator.h"
#include "dialog/FieldCheckMessages.h"
#include "projection/ProjectionFileValidator.h"
#include "projection/ValidationState.h"
#include "ui/WarningBox.h"

namespace quarnet {
namespace {

constexpr int kReadAccess = 1;
constexpr int kAnyAccess = 0;

// The dialog's fields can hold nothing else; a request from elsewhere can.
constexpr const char* kUnknownTypeLine = " is neither Cover nor Grid: the type of a request must be one of them.";
constexpr const char* kUnknownMethodLine = " is no resampling method: use Nearest, Bilinear or Cubic.";

}  // namespace

bool RequestRowCheck::Check(BatchGridModel& grid, int row) const {
    const std::string type = grid.GetCellValue(RequestColumn::Type, row);
    if (!CheckType(type)) return false;
    // CheckType let only the two exact words through, so a type that is not Grid is Cover from
    // here on.
    const bool isGrid = type == kGridType;
    if (!CheckDatasets(grid, row, isGrid)) return false;
    if (!CheckProjectionFile(grid, row)) return false;
    if (!isGrid) return true;  // a coverage request never carries the grid options
    return CheckMethod(grid.GetCellValue(RequestColumn::Method, row)) && CheckGridOptions(grid, row);
}

bool RequestRowCheck::CheckType(const std::string& type) const {
    // The case counts here, unlike in the method: "grid" is refused, while "nearest" passes
    // CheckMethod.
    if (type == kCoverType || type == kGridType) return true;
    ShowWarning(services_.boxes, ShowControlCharacters(type) + kUnknownTypeLine, kValidationWarningTitleId);
    return false;
}

// The input must be of the request's kind; the output as the output field
// takes it: a valid name, and new unless it is the input itself.
bool RequestRowCheck::CheckDatasets(BatchGridModel& grid, int row, bool isGrid) const {
    DatasetValidator validator(services_.boxes, services_.settings);
    GridCellField input(grid, RequestColumn::Input, row);
    if (!validator.ValidateInputDataset(input, isGrid ? kKindGrid : kKindCoverage, "", kReadAccess)) return false;
    GridCellField output(grid, RequestColumn::Output, row);
    int mode = kOutputNameOnly;
    if (!validator.ValidateOutputDataset(output, "", mode)) return false;
    // An output that is the input itself skips the must-be-new check, which an existing dataset
    // could not pass. The texts are compared exactly, so another spelling of the same path goes on
    // to that check.
    if (output.Text() == input.Text()) return true;
    int mustBeNew = kOutputMustBeNew;
    return validator.ValidateOutputDataset(output, "", mustBeNew);
}

bool RequestRowCheck::CheckProjectionFile(BatchGridModel& grid, int row) const {
    DatasetValidator validator(services_.boxes, services_.settings);
    GridCellField prjFile(grid, RequestColumn::PrjFile, row);
    // The file itself is checked before its content, so the projection check below runs only on a
    // file that passed here.
    if (!validator.ValidateInputFile(prjFile, "", kAnyAccess)) return false;
    ValidationState state;
    ProjectionFileValidator check(services_.keywords, state, services_.boxes, services_.numbers, services_.reporter,
                                  services_.form);
    return check.ValidateProjectionFile(prjFile.Text());
}

bool RequestRowCheck::CheckMethod(const std::string& method) const {
    for (const char* known : kResamplingMethods) {
        // An empty method passes on the first turn of the loop, so a grid request may leave it
        // out.
        if (method.empty() || EqualsIgnoreCase(method, known)) return true;
    }
    ShowWarning(services_.boxes, ShowControlCharacters(method) + kUnknownMethodLine, kValidationWarningTitleId);
    return false;
}

// A cell size that is a number; a register point of two numbers or none.
bool RequestRowCheck::CheckGridOptions(BatchGridModel& grid, int row) const {
    const NumberService& numbers = services_.numbers;
    // Shows the warning and gives false, so that each refusal below is a single return.
    const auto refuse = [&](std::int32_t message) {
        WarnOfField(services_.boxes, message);
        return false;
    };
    const std::string cellSize = TrimBlanks(grid.GetCellValue(RequestColumn::CellSize, row));
    // An unset cell size passes as well; only a value that is present must be numeric.
    if (!IsUnsetOption(cellSize) && !numbers.IsNumeric(cellSize)) return refuse(kCellSizeNotNumeric);
    const std::string x = TrimBlanks(grid.GetCellValue(RequestColumn::XRegister, row));
    const std::string y = TrimBlanks(grid.GetCellValue(RequestColumn::YRegister, row));
    if (IsUnsetOption(x) && IsUnsetOption(y)) return true;
    // Both unset has already returned, so an unset Y here means that X is set: X "100" without Y
    // is refused with kYNeedsX. The next line handles the reverse, and the numeric test is reached
    // only with both present.
    if (IsUnsetOption(y)) return refuse(kYNeedsX);
    if (IsUnsetOption(x)) return refuse(kXNeedsY);
    if (!numbers.IsNumeric(x) || !numbers.IsNumeric(y)) return refuse(kRegisterNotNumeric);
    return true;
}

}  // namespace quarnet
