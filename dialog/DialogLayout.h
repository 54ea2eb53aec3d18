#pragma once
// Where the controls of frmQuarnet sit, in twips, without a window toolkit.
// The form starts as designed, takes the left edges and widths of its
// controls from the resource library's layout numbers, so that a translated
// library can make room for longer texts, and then follows every resize of
// the window with five margins measured once at load. A view reads the
// rectangles, turns twips into pixels and applies them.
//
// Each rectangle is in the coordinates of the control's container
// (ContainerOf): the form's inside for picParameters, fraOKCancel and
// ctlBatch1. The form's own rectangle is the size of its inside area; the
// window frame is the view's business. Numbers are single-precision, as the
// layout numbers are read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace quarnet {

class NumberService;

enum class ControlId {
    frmQuarnet,
    picParameters,
    lblInDataset,
    txtInDataset,
    cmdGetInDataset,
    lblPrjFile,
    txtPrjFile,
    cmdGetPrjFile,
    fraGridOptions,
    lblResampling,
    fraResampling,
    optResamplingMethod0,
    optResamplingMethod1,
    optResamplingMethod2,
    lblCellsize,
    txtCellSize,
    lblXReg,
    txtXReg,
    lblYReg,
    txtYReg,
    lblUnits0,
    lblUnits1,
    lblUnits2,
    lblOutDataset,
    txtOutDataset,
    cmdGetOutDataset,
    fraOKCancel,
    cmdOK,
    cmdCancel,
    cmdHelp,
    picArrow,
    cmdBatch,
    ctlBatch1,
};

inline constexpr std::size_t kControlCount = static_cast<std::size_t>(ControlId::ctlBatch1) + 1;

// The name of the control as the form spells it ("lblUnits(0)").
const char* ControlName(ControlId id);
// The control whose inside holds it; the form is its own container.
ControlId ContainerOf(ControlId id);
// The control's topic in the help file, 0 for a control without one.
std::int32_t HelpContextOf(ControlId id);
// The six text boxes: input, projection file, cell size, X and Y register, output.
bool IsTextBox(ControlId id);

struct TwipsRect {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

struct LayoutMargins {
    std::int32_t field = 0;   // panel width - input box width
    std::int32_t button = 0;  // input box right edge to its browse button
    std::int32_t column = 0;  // panel right edge to the button column
    std::int32_t width = 0;   // form width - panel width - button column width
    std::int32_t height = 0;  // form height - panel height
    std::int32_t frame = 0;   // grid options frame width - input box width
};

// The text of a resource id, such as ResText.
using LayoutTextSource = std::function<std::string(std::int32_t)>;

class DialogLayout {
public:
    // The form as designed; all margins 0.
    DialogLayout();

    // Starts again from the design and applies the layout numbers control by
    // control. A number that changes the form's or the panel's width runs
    // that resize at once, with the margins still 0. A missing id or a text
    // that is no number raises ToolError.
    void Load(const LayoutTextSource& textOf, const NumberService& numbers);

    // Takes the five margins from the layout as it stands, rounded to whole
    // twips; done once, after Load and the locale fonts.
    void MeasureMargins();

    // Every change of the window's inside size. The batch grid gets a new
    // height only while it is visible.
    void ResizeWindow(float formWidth, float formHeight, bool batchGridVisible);

    // Fits the fields to the panel's present width. ResizeWindow runs it
    // whenever it changes the panel's width; a view runs it for any other
    // change of the panel's size.
    void ResizePanel();

    // How high the form is to be in single or in batch mode: the panel, the
    // batch grid when shown, and the height margin.
    float FormHeightFor(bool batchMode) const;

    const TwipsRect& Rect(ControlId id) const { return rects_[Index(id)]; }
    const LayoutMargins& Margins() const { return margins_; }

private:
    static constexpr std::size_t Index(ControlId id) { return static_cast<std::size_t>(id); }
    TwipsRect& At(ControlId id) { return rects_[Index(id)]; }

    void ApplyLeft(ControlId id, float left);
    void ApplyWidth(ControlId id, float width);
    void SetPanelWidth(float width);
    void FitPathFields(float fieldWidth);
    void FitGridOptionFields(float fieldWidth);
    void PlaceBrowseButtons(float fieldWidth);
    void PlaceBatchGrid(bool visible);

    std::array<TwipsRect, kControlCount> rects_{};
    LayoutMargins margins_;
};

}  // namespace quarnet
