// The field checks of the dialog: the edited single-mode fields as the user
// leaves them, and blocks of batch grid cells.

#include "common/AsciiText.h"
#include "common/NumberService.h"
#include "common/ResourceLibrary.h"
#include "datasets/DatasetFiles.h"
#include "datasets/DatasetValidator.h"
#include "datasets/PathHelpers.h"
#include "datasets/ToolSettings.h"
#include "dialog/FieldCheckMessages.h"
#include "dialog/QuarnetDialog.h"
#include "dialog/QuarnetDialogView.h"
#include "dialog/ViewTextField.h"
#include "projection/ProjectionFileValidator.h"
#include "ui/MousePointerService.h"
#include "ui/WarningBox.h"

namespace quarnet {
namespace {

constexpr int kReadAccess = 1;
constexpr int kAnyAccess = 0;

void Warn(MessageBoxService& boxes, std::int32_t id) { WarnOfField(boxes, id); }

}  // namespace

// A check that refuses shows its one message; the steps in the order of the
// fields, a failing cell size or register point ending the run.
void QuarnetDialog::ValidatePendingChanges() {
    // A check that gives a field the focus raises that field's focus event,
    // which would run the checks again inside this run.
    if (checking_) return;
    const FlagScope scope(checking_);
    MousePointerService& pointer = services_.pointer;
    try {
        pointer.SetHourglass();
        DatasetValidator validator(services_.boxes, services_.settings);
        const std::string optional = ResText(25005);

        if (marks_.input) {
            ViewTextField input(view_, ControlId::txtInDataset);
            if (validator.ValidateInputDataset(input, kKindCoverageOrGrid, "", kReadAccess)) {
                const std::string path = view_.Text(ControlId::txtInDataset);
                ApplyInputKind(path, IsGrid(path));
            }
        }

        if (marks_.output) {
            ViewTextField output(view_, ControlId::txtOutDataset);
            int mode = kOutputNameOnly;
            if (validator.ValidateOutputDataset(output, "", mode)) {
                lastCheckPassed_ = true;
                // An output equal to the input replaces it: it need not be new.
                if (view_.Text(ControlId::txtInDataset) != view_.Text(ControlId::txtOutDataset)) {
                    int mustBeNew = kOutputMustBeNew;
                    lastCheckPassed_ = validator.ValidateOutputDataset(output, "", mustBeNew);
                }
                if (lastCheckPassed_) ShowOutputPathTip();
            } else {
                lastCheckPassed_ = false;
            }
        }

        if (marks_.prjFile) {
            ViewTextField prjFile(view_, ControlId::txtPrjFile);
            if (validator.ValidateInputFile(prjFile, "", kAnyAccess)) {
                const std::string path = view_.Text(ControlId::txtPrjFile);
                ProjectionFileValidator check(*keywords_, projectionState_, services_.boxes, services_.numbers,
                                              services_.reporter, *this);
                if (check.ValidateProjectionFile(path)) {
                    std::string folder = GetParentFolder(path);
                    services_.settings.SaveInputPath(folder);
                    ShowInputPathTips();
                } else {
                    view_.SetText(ControlId::txtPrjFile, "");
                    view_.SetFocus(ControlId::txtPrjFile);
                }
            }
        }

        if (!loaded_) return;  // a fault report inside a check closed the dialog

        const NumberService& numbers = services_.numbers;
        const auto stop = [&](ControlId focus, bool& mark) {
            view_.SetFocus(focus);
            mark = false;
            pointer.SetArrow();
        };

        if (view_.Text(ControlId::txtCellSize) != optional && marks_.cellSize &&
            !numbers.IsNumeric(view_.Text(ControlId::txtCellSize))) {
            Warn(services_.boxes, kCellSizeNotNumeric);
            view_.SetText(ControlId::txtCellSize, optional);
            return stop(ControlId::txtCellSize, marks_.cellSize);
        }

        // The register point, for a grid: a number in the edited box, and the
        // other box given too. Each refusal stops the run at that box.
        const bool grid = CurrentType() == "Grid";
        const auto registerRefused = [&](ControlId box, ControlId otherBox, bool& mark, std::int32_t ownMissing,
                                         std::int32_t otherMissing) {
            if (!grid || !mark) return false;
            const std::string own = TrimBlanks(view_.Text(box));
            const std::string other = TrimBlanks(view_.Text(otherBox));
            if (!numbers.IsNumeric(own)) {
                if (own.empty()) {
                    Warn(services_.boxes, ownMissing);
                } else if (own != optional) {
                    Warn(services_.boxes, kRegisterNotNumeric);
                    view_.SetText(box, "");
                }
                stop(box, mark);
                return true;
            }
            if (other == optional || other.empty()) {
                Warn(services_.boxes, otherMissing);
                stop(otherBox, mark);
                return true;
            }
            return false;
        };
        if (registerRefused(ControlId::txtXReg, ControlId::txtYReg, marks_.xReg, kXNeedsY, kYNeedsX)) return;
        if (registerRefused(ControlId::txtYReg, ControlId::txtXReg, marks_.yReg, kYNeedsX, kXNeedsY)) return;

        marks_.ClearFieldMarks();
        pointer.SetArrow();
    } catch (const std::exception& e) {
        ReportFault(&e);
    } catch (...) {
        ReportFault(nullptr);
    }
}

// Every check whose column lies in the block runs; each reads the cell of
// the first row and applies to the rows first to last.
void QuarnetDialog::ValidateBatchCells(int firstRow, int lastRow, int firstColumn, int lastColumn) {
    if (grid_.GetLastRow() - 1 < firstRow) return;
    const auto takesPart = [&](int column) { return firstColumn <= column && column <= lastColumn; };
    const auto value = [&](int column) { return TrimBlanks(grid_.GetCellValue(column, firstRow)); };
    const auto emptyColumn = [&](int column) {
        for (int row = firstRow; row <= lastRow; ++row) grid_.SetCellValue("", column, row);
    };
    const auto focusIfEnabled = [&](ControlId control) {
        if (view_.IsEnabled(control)) view_.SetFocus(control);
    };
    DatasetValidator validator(services_.boxes, services_.settings);
    const std::string optional = ResText(25005);

    if (takesPart(2) && marks_.input) {
        std::string input = value(2);
        lastCheckPassed_ =
            validator.ValidateInputDatasetCells(input, kKindCoverageOrGrid, grid_, 2, firstRow, lastRow, "", kReadAccess);
        if (lastCheckPassed_) ApplyInputKind(input, IsGrid(input));
    }
    if (takesPart(3) && marks_.output) {
        const std::string output = value(3);
        for (int row = firstRow; row <= lastRow; ++row) {
            std::string cell = output;
            int mode = 0;
            lastCheckPassed_ = validator.ValidateOutputDatasetCells(cell, grid_, 3, row, row, "", mode);
        }
        if (lastCheckPassed_) ShowOutputPathTip();
    }
    if (takesPart(4) && marks_.prjFile) {
        std::string prjFile = value(4);
        if (validator.ValidateInputFileCells(prjFile, grid_, 4, firstRow, lastRow, "", kAnyAccess)) {
            ProjectionFileValidator check(*keywords_, projectionState_, services_.boxes, services_.numbers,
                                          services_.reporter, *this);
            if (check.ValidateProjectionFile(prjFile)) {
                lastCheckPassed_ = true;
            } else {
                emptyColumn(4);
            }
        }
    }
    if (takesPart(6) && marks_.cellSize && !services_.numbers.IsNumeric(value(6))) {
        Warn(services_.boxes, kCellSizeNotNumeric);
        view_.SetText(ControlId::txtCellSize, "");
        emptyColumn(6);
    }
    const auto checkRegister = [&](int column, int otherColumn, ControlId box, ControlId otherBox,
                                   std::int32_t otherMissing, std::int32_t missing) {
        const std::string own = value(column);
        if (CurrentType() != "Grid" || own == optional) return;
        if (!own.empty()) {
            const std::string other = value(otherColumn);
            if (other == optional || other.empty()) {
                Warn(services_.boxes, otherMissing);
                grid_.HighLightCells(otherColumn, lastRow, otherColumn, firstRow);
                if (otherColumn == 7) view_.SetText(otherBox, "");
                focusIfEnabled(otherBox);
            } else if (!services_.numbers.IsNumeric(own)) {
                Warn(services_.boxes, kRegisterNotNumeric);
                view_.SetText(box, "");
                emptyColumn(column);
                focusIfEnabled(box);
            }
        } else {
            Warn(services_.boxes, missing);
            grid_.HighLightCells(column, lastRow, column, firstRow);
            view_.SetText(box, "");
            focusIfEnabled(box);
        }
    };
    if (takesPart(7) && marks_.xReg) checkRegister(7, 8, ControlId::txtXReg, ControlId::txtYReg, kYNeedsX, kXNeedsY);
    if (takesPart(8) && marks_.yReg) checkRegister(8, 7, ControlId::txtYReg, ControlId::txtXReg, kXNeedsY, kYNeedsX);
    marks_.ClearFieldMarks();
}

}  // namespace quarnet
