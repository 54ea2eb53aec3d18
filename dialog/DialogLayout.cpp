/*
 * Keeps one rectangle per control, indexed by ControlId, and recomputes those that depend on the
 * window's size. Load resets them from the design table and walks the layout rows; the rows of the
 * form and the panel go through the same resize code as a live window. ResizeWindow sets the
 * panel's width, which refits the fields through ResizePanel, and then places the button column
 * and the batch grid. These steps all rely on the margins, so MeasureMargins has to run after Load
 * and before the first resize by the user; with margins of 0 the fields would become as wide as
 * the panel.
 */
#include "dialog/DialogLayout.h"

#include <limits>

#include "common/NumberService.h"
#include "common/ToolError.h"

namespace quarnet {
namespace {

using C = ControlId;

struct DesignedControl {
    ControlId id;
    const char* name;
    ControlId container;
    TwipsRect rect;  // in the container's coordinates
    std::int32_t helpContextId;  // the control's topic in the help file; 0 for none
};

// The form as drawn in the designer. Lefts and widths equal the layout
// numbers of the English library, so that loading it resizes nothing; tops
// and heights are never taken from the library.
constexpr std::array<DesignedControl, kControlCount> kDesign{{
    {C::frmQuarnet, "frmQuarnet", C::frmQuarnet, {0, 0, 6525, 3595}, 0},
    {C::picParameters, "picParameters", C::frmQuarnet, {50, 50, 5070, 3495}, 0},
    {C::lblInDataset, "lblInDataset", C::picParameters, {100, 165, 1230, 255}, 7200007},
    {C::txtInDataset, "txtInDataset", C::picParameters, {1390, 120, 3200, 315}, 7200007},
    {C::cmdGetInDataset, "cmdGetInDataset", C::picParameters, {4640, 113, 330, 330}, 7200002},
    {C::lblPrjFile, "lblPrjFile", C::picParameters, {100, 585, 1080, 255}, 7200001},
    {C::txtPrjFile, "txtPrjFile", C::picParameters, {1390, 540, 3200, 315}, 7200001},
    {C::cmdGetPrjFile, "cmdGetPrjFile", C::picParameters, {4640, 533, 330, 330}, 7200025},
    {C::fraGridOptions, "fraGridOptions", C::picParameters, {120, 960, 4815, 2010}, 0},
    {C::lblResampling, "lblResampling", C::fraGridOptions, {240, 330, 1080, 255}, 7200003},
    {C::fraResampling, "fraResampling", C::fraGridOptions, {1530, 270, 3210, 375}, 0},
    {C::optResamplingMethod0, "optResamplingMethod(0)", C::fraResampling, {0, 60, 975, 255}, 7200003},
    {C::optResamplingMethod1, "optResamplingMethod(1)", C::fraResampling, {1080, 60, 1035, 255}, 7200003},
    {C::optResamplingMethod2, "optResamplingMethod(2)", C::fraResampling, {2160, 60, 855, 255}, 7200003},
    {C::lblCellsize, "lblCellsize", C::fraGridOptions, {240, 795, 855, 255}, 7200004},
    {C::txtCellSize, "txtCellSize", C::fraGridOptions, {1530, 750, 1935, 315}, 7200004},
    {C::lblXReg, "lblXReg", C::fraGridOptions, {240, 1215, 855, 255}, 7200005},
    {C::txtXReg, "txtXReg", C::fraGridOptions, {1530, 1170, 1935, 315}, 7200005},
    {C::lblYReg, "lblYReg", C::fraGridOptions, {255, 1635, 975, 255}, 7200006},
    {C::txtYReg, "txtYReg", C::fraGridOptions, {1530, 1590, 1935, 315}, 7200006},
    {C::lblUnits0, "lblUnits(0)", C::fraGridOptions, {3520, 795, 1095, 255}, 0},
    {C::lblUnits1, "lblUnits(1)", C::fraGridOptions, {3520, 1215, 1095, 255}, 0},
    {C::lblUnits2, "lblUnits(2)", C::fraGridOptions, {3520, 1635, 1095, 255}, 0},
    {C::lblOutDataset, "lblOutDataset", C::picParameters, {105, 3135, 1290, 255}, 7200008},
    {C::txtOutDataset, "txtOutDataset", C::picParameters, {1390, 3090, 3200, 315}, 7200008},
    {C::cmdGetOutDataset, "cmdGetOutDataset", C::picParameters, {4640, 3083, 330, 330}, 7200002},
    {C::fraOKCancel, "fraOKCancel", C::frmQuarnet, {5150, 50, 1225, 3495}, 0},
    {C::cmdOK, "cmdOK", C::fraOKCancel, {122, 120, 1000, 345}, 7200009},
    {C::cmdCancel, "cmdCancel", C::fraOKCancel, {122, 555, 1000, 345}, 7200010},
    {C::cmdHelp, "cmdHelp", C::fraOKCancel, {122, 990, 1000, 345}, 7200011},
    {C::picArrow, "picArrow", C::fraOKCancel, {870, 3210, 105, 135}, 0},
    {C::cmdBatch, "cmdBatch", C::fraOKCancel, {120, 3075, 1005, 345}, 7200012},
    {C::ctlBatch1, "ctlBatch1", C::frmQuarnet, {0, 3575, 1935, 2400}, 7200013},
}};

// The lookups by id and the rectangles use the id's number as index, so a row out of place would
// give a control another one's name, container or help topic. A forgotten row is caught as well:
// it leaves a zeroed entry at the end, whose id 0 fits index 0 only.
constexpr bool DesignFollowsControlOrder() {
    for (std::size_t i = 0; i < kDesign.size(); ++i) {
        if (static_cast<std::size_t>(kDesign[i].id) != i) return false;
    }
    return true;
}
static_assert(DesignFollowsControlOrder(), "kDesign must list the controls in the order of ControlId");

// One row of layout numbers: the ids of the control's left edge (0 for the
// form, which has none) and width, and for the button column the early pair
// that the form applies just before the row.
struct LayoutRow {
    ControlId id;
    std::int32_t leftId;
    std::int32_t widthId;
    std::int32_t earlyLeftId = 0;
    std::int32_t earlyWidthId = 0;
};

// The order is the form's: a width that changes the form or the panel resizes
// at once, so a later row may undo what an earlier resize did.
constexpr LayoutRow kLayoutRows[] = {
    {C::frmQuarnet, 0, 341},
    {C::cmdHelp, 342, 343, 206, 207},
    {C::cmdCancel, 344, 345, 204, 205},
    {C::cmdOK, 346, 347, 202, 203},
    {C::picArrow, 348, 349, 208, 209},
    {C::cmdBatch, 350, 351, 210, 211},
    {C::picParameters, 352, 353},
    {C::fraGridOptions, 354, 355},
    {C::fraResampling, 356, 357},
    {C::optResamplingMethod1, 358, 359},
    {C::optResamplingMethod0, 360, 361},
    {C::optResamplingMethod2, 362, 363},
    {C::txtCellSize, 364, 365},
    {C::txtXReg, 366, 367},
    {C::txtYReg, 368, 369},
    {C::lblResampling, 370, 371},
    {C::lblCellsize, 372, 373},
    {C::lblXReg, 374, 375},
    {C::lblYReg, 376, 377},
    {C::cmdGetPrjFile, 378, 379},
    {C::cmdGetInDataset, 380, 381},
    {C::cmdGetOutDataset, 382, 383},
    {C::txtInDataset, 384, 385},
    {C::txtOutDataset, 386, 387},
    {C::txtPrjFile, 388, 389},
    {C::lblUnits2, 390, 391},
    {C::lblUnits1, 392, 393},
    {C::lblUnits0, 394, 395},
    {C::lblInDataset, 396, 397},
    {C::lblOutDataset, 398, 399},
    {C::lblPrjFile, 400, 401},
    {C::ctlBatch1, 402, 403},
};

constexpr float kUnitsLabelGap = 50;  // between the cell size box and its units label
constexpr float kBatchGridGap = 30;   // between the panel's bottom and the batch grid

// Margins and field widths are whole twips; halves go to the even neighbour.
std::int32_t WholeTwips(double twips) {
    // 2.5 becomes 2 and 3.5 becomes 4. The range is checked before the cast because converting a
    // double that does not fit the integer type is undefined.
    const double rounded = NumberService::RoundHalfEven(twips);
    if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max()) {
        throw ToolError("Overflow: a layout size of " + std::to_string(twips) + " twips.");
    }
    return static_cast<std::int32_t>(rounded);
}

std::array<TwipsRect, kControlCount> DesignedRects() {
    std::array<TwipsRect, kControlCount> rects{};
    for (const DesignedControl& control : kDesign) rects[static_cast<std::size_t>(control.id)] = control.rect;
    return rects;
}

}  // namespace

const char* ControlName(ControlId id) { return kDesign[static_cast<std::size_t>(id)].name; }

ControlId ContainerOf(ControlId id) { return kDesign[static_cast<std::size_t>(id)].container; }

std::int32_t HelpContextOf(ControlId id) { return kDesign[static_cast<std::size_t>(id)].helpContextId; }

bool IsTextBox(ControlId id) {
    switch (id) {
        case ControlId::txtInDataset:
        case ControlId::txtPrjFile:
        case ControlId::txtCellSize:
        case ControlId::txtXReg:
        case ControlId::txtYReg:
        case ControlId::txtOutDataset: return true;
        default: return false;
    }
}

DialogLayout::DialogLayout() : rects_(DesignedRects()) {}

void DialogLayout::Load(const LayoutTextSource& textOf, const NumberService& numbers) {
    // Rectangles and margins are both reset, so a second Load gives the same result as the first:
    // margins from an earlier measurement would otherwise enter the resizes that the rows set off.
    rects_ = DesignedRects();
    margins_ = LayoutMargins{};
    // A missing or unreadable number raises from within the loop, and the rows before it stay
    // applied.
    const auto number = [&](std::int32_t id) { return numbers.ToSingle(textOf(id)); };
    for (const LayoutRow& row : kLayoutRows) {
        // Both pairs set the same edge and width, so the row's own pair has the last word. The
        // early numbers must still be present and readable, or Load raises.
        if (row.earlyLeftId != 0) {
            ApplyLeft(row.id, number(row.earlyLeftId));
            ApplyWidth(row.id, number(row.earlyWidthId));
        }
        if (row.leftId != 0) ApplyLeft(row.id, number(row.leftId));
        ApplyWidth(row.id, number(row.widthId));
    }
}

// With the design's numbers: field 5070 - 3200 = 1870, button 4640 - 1390 - 3200 = 50, column 5150
// - 5070 - 50 = 30, width 6525 - 5070 - 1225 = 230, height 3595 - 3495 = 100 and frame 4815 - 3200
// = 1615. The differences are taken in double, so that they are rounded once, to whole twips.
// Measuring again after a resize would take the fitted layout as the new standard.
void DialogLayout::MeasureMargins() {
    const TwipsRect& form = Rect(C::frmQuarnet);
    const TwipsRect& panel = Rect(C::picParameters);
    const TwipsRect& input = Rect(C::txtInDataset);
    const TwipsRect& column = Rect(C::fraOKCancel);
    margins_.field = WholeTwips(double(panel.width) - input.width);
    margins_.button = WholeTwips(double(Rect(C::cmdGetInDataset).left) - input.left - input.width);
    margins_.column = WholeTwips(double(column.left) - panel.width - panel.left);
    margins_.width = WholeTwips(double(form.width) - panel.width - column.width);
    margins_.height = WholeTwips(double(form.height) - panel.height);
    margins_.frame = WholeTwips(double(Rect(C::fraGridOptions).width) - input.width);
}

// With the design's margins, a form 7525 wide gives a panel of 7525 - 1225 - 230 = 6070 and puts
// the button column at 50 + 6070 + 30 = 6150. The panel comes first because the column's place
// follows from its width.
void DialogLayout::ResizeWindow(float formWidth, float formHeight, bool batchGridVisible) {
    At(C::frmQuarnet).width = formWidth;
    At(C::frmQuarnet).height = formHeight;
    const float columnWidth = Rect(C::fraOKCancel).width;
    // Too narrow a window keeps the panel as it was, never at zero or less.
    if (columnWidth + margins_.width < formWidth) SetPanelWidth(formWidth - columnWidth - margins_.width);
    const TwipsRect& panel = Rect(C::picParameters);
    // Done even when the panel kept its width, so in a window that is too narrow the column stays
    // beside the panel and is not drawn over it.
    At(C::fraOKCancel).left = panel.left + panel.width + margins_.column;
    PlaceBatchGrid(batchGridVisible);
}

void DialogLayout::ResizePanel() {
    const float fieldWidth = float(WholeTwips(double(Rect(C::picParameters).width) - margins_.field));
    // A panel no wider than the field margin leaves all fields and buttons where they last fitted,
    // since a width of zero or less cannot be shown.
    if (fieldWidth <= 0) return;
    FitPathFields(fieldWidth);
    FitGridOptionFields(fieldWidth);
    PlaceBrowseButtons(fieldWidth);
}

// The design gives 3495 + 100 = 3595 in single mode and 5995 with the grid's 2400. The grid keeps
// its height while hidden, so going back to batch mode brings back the height it last had.
float DialogLayout::FormHeightFor(bool batchMode) const {
    const float parameters = Rect(C::picParameters).height + margins_.height;
    return batchMode ? parameters + Rect(C::ctlBatch1).height : parameters;
}

void DialogLayout::ApplyLeft(ControlId id, float left) { At(id).left = left; }

// The form and the panel carry other controls with them, so their widths go through the resize
// code. The rows of the fields, browse buttons and units labels come later in the table and
// replace what that resize gave them with margins of 0. The button column's frame has no row and
// stays where the form's resize put it.
void DialogLayout::ApplyWidth(ControlId id, float width) {
    if (id == C::frmQuarnet) {
        // The form is not shown yet, so its grid is hidden.
        if (width != Rect(id).width) ResizeWindow(width, Rect(id).height, false);
    } else if (id == C::picParameters) {
        SetPanelWidth(width);
    } else {
        At(id).width = width;
    }
}

void DialogLayout::SetPanelWidth(float width) {
    // An unchanged width ends here, so a change of the window's height alone, or a library with
    // the design's widths, leaves the loaded field widths untouched.
    if (width == Rect(C::picParameters).width) return;
    At(C::picParameters).width = width;
    ResizePanel();
}

// The grid options frame keeps its loaded margin over the fields: at the
// fields' width it would cut its resampling options and units labels off.
void DialogLayout::FitPathFields(float fieldWidth) {
    for (ControlId id : {C::txtInDataset, C::txtOutDataset, C::txtPrjFile}) At(id).width = fieldWidth;
    At(C::fraGridOptions).width = fieldWidth + margins_.frame;
}

void DialogLayout::FitGridOptionFields(float fieldWidth) {
    // The three number boxes take half the path fields' width, whatever width was loaded for them:
    // fields of 4200 give boxes of 2100. The labels are placed after that, from the new width:
    // 1530 + 2100 + 50 = 3680.
    for (ControlId id : {C::txtCellSize, C::txtXReg, C::txtYReg}) At(id).width = fieldWidth / 2;
    const TwipsRect& cellSize = Rect(C::txtCellSize);
    for (ControlId id : {C::lblUnits0, C::lblUnits1, C::lblUnits2}) {
        At(id).left = cellSize.left + cellSize.width + kUnitsLabelGap;
    }
}

// All three buttons line up on the input box, so the output and projection file boxes are expected
// to share its left edge. Fields of 4200 put the buttons at 1390 + 4200 + 50 = 5640.
void DialogLayout::PlaceBrowseButtons(float fieldWidth) {
    const float left = Rect(C::txtInDataset).left + fieldWidth + margins_.button;
    for (ControlId id : {C::cmdGetInDataset, C::cmdGetOutDataset, C::cmdGetPrjFile}) At(id).left = left;
}

void DialogLayout::PlaceBatchGrid(bool visible) {
    const TwipsRect& form = Rect(C::frmQuarnet);
    const TwipsRect& panel = Rect(C::picParameters);
    TwipsRect& grid = At(C::ctlBatch1);
    // Top and width follow the form even while the grid is hidden, so it is in place when it is
    // shown.
    grid.top = panel.top + panel.height + kBatchGridGap;
    grid.width = form.width;
    // The reverse of FormHeightFor: a form 6095 high leaves the grid 6095 - 3495 - 100 = 2500.
    // When no room is left below the panel the old height stays, so it never becomes zero or
    // negative here.
    if (visible && panel.height + margins_.height < form.height) {
        grid.height = form.height - panel.height - margins_.height;
    }
}

}  // namespace quarnet
