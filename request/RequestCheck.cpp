#include "request/RequestCheck.h"

#include "common/AsciiText.h"
#include "datasets/DatasetValidator.h"
#include "projection/ProjectionFileValidator.h"
#include "projection/ValidationState.h"
#include "request/FieldValueChecks.h"
#include "request/RequestValueField.h"
#include "resources/ResourceLibrary.h"
#include "ui/WarningBox.h"

namespace quarnet {
namespace {

constexpr int kReadAccess = 1;
constexpr int kAnyAccess = 0;

}  // namespace

bool RequestCheck::Check(RequestValues& request) const {
    const std::string type = ValueOf(request, RequestColumn::Type);
    if (!Passes(CheckTypeValue(type))) return false;
    const bool isGrid = type == kGridType;
    if (!CheckDatasets(request, isGrid)) return false;
    if (!CheckProjectionFile(request)) return false;
    if (!isGrid) return true;  // a coverage request never carries the grid options
    return Passes(CheckMethodValue(ValueOf(request, RequestColumn::Method))) && CheckGridOptions(request);
}

bool RequestCheck::Passes(const FieldVerdict& verdict) const {
    if (verdict.passed) return true;
    ShowWarning(services_.boxes, verdict.shownValue + ResText(verdict.messageId), kValidationWarningTitleId);
    return false;
}

// The input must be of the request's kind; the output as the output field
// takes it: a valid name, and new unless it is the input itself.
bool RequestCheck::CheckDatasets(RequestValues& request, bool isGrid) const {
    DatasetValidator validator(services_.boxes, services_.settings);
    RequestValueField input(request, RequestColumn::Input);
    // A dataset of either kind first, as the input field takes it; then the
    // request's own kind, which the field would have taken from the dataset.
    if (!validator.ValidateInputDataset(input, kKindCoverageOrGrid, "", kReadAccess)) return false;
    if (!validator.ValidateInputDataset(input, isGrid ? kKindGrid : kKindCoverage, "", kReadAccess)) return false;
    RequestValueField output(request, RequestColumn::Output);
    int mode = kOutputNameOnly;
    if (!validator.ValidateOutputDataset(output, "", mode)) return false;
    if (output.Text() == input.Text()) return true;
    int mustBeNew = kOutputMustBeNew;
    return validator.ValidateOutputDataset(output, "", mustBeNew);
}

bool RequestCheck::CheckProjectionFile(RequestValues& request) const {
    DatasetValidator validator(services_.boxes, services_.settings);
    RequestValueField prjFile(request, RequestColumn::PrjFile);
    if (!validator.ValidateInputFile(prjFile, "", kAnyAccess)) return false;
    ValidationState state;
    ProjectionFileValidator check(services_.keywords, state, services_.boxes, services_.numbers, services_.reporter,
                                  services_.form);
    return check.ValidateProjectionFile(prjFile.Text());
}

// A cell size that is a number; a register point of two numbers or none.
bool RequestCheck::CheckGridOptions(const RequestValues& request) const {
    const auto value = [&](RequestColumn column) { return TrimBlanks(ValueOf(request, column)); };
    return Passes(CheckCellSizeValue(value(RequestColumn::CellSize), ValueScope::Request, services_.numbers)) &&
           Passes(CheckRegisterPair(value(RequestColumn::XRegister), value(RequestColumn::YRegister),
                                    services_.numbers));
}

}  // namespace quarnet
