#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "common/NumberService.h"
#include "common/ToolError.h"
#include "dialog/DialogLayout.h"
#include "resources/ResourceLibrary.h"

namespace quarnet {
namespace {

using C = ControlId;
using Overrides = std::map<std::int32_t, std::string>;

const NumberService kNumbers(NumberLocale::WithSeparator('.'));

// The real library, with some of its numbers replaced as a translation would.
LayoutTextSource LibraryWith(Overrides overrides) {
    return [overrides](std::int32_t id) {
        const auto found = overrides.find(id);
        return found != overrides.end() ? found->second : ResText(id);
    };
}

// As the dialog loads: numbers, then fonts (which move nothing here), then margins.
DialogLayout LoadedLayout(const LayoutTextSource& texts = ResText) {
    DialogLayout layout;
    layout.Load(texts, kNumbers);
    layout.MeasureMargins();
    return layout;
}

ControlId ControlAt(std::size_t index) { return static_cast<ControlId>(index); }

void ExpectSameRect(const TwipsRect& actual, const TwipsRect& expected) {
    EXPECT_FLOAT_EQ(actual.left, expected.left);
    EXPECT_FLOAT_EQ(actual.top, expected.top);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

// Every control but the named ones sits exactly as in the other layout.
void ExpectSameRectsExcept(const DialogLayout& actual, const DialogLayout& expected, const std::set<ControlId>& except) {
    for (std::size_t i = 0; i < kControlCount; ++i) {
        if (except.count(ControlAt(i)) != 0) continue;
        SCOPED_TRACE(ControlName(ControlAt(i)));
        ExpectSameRect(actual.Rect(ControlAt(i)), expected.Rect(ControlAt(i)));
    }
}

// The fields that follow the panel, each group checked as one.
struct FieldPlaces {
    float pathWidth;    // the three path fields
    float frameWidth;   // the grid options frame
    float cellWidth;    // cell size and both register fields
    float unitsLeft;    // the three units labels
    float browseLeft;   // the three browse buttons
};

void ExpectFieldPlaces(const DialogLayout& layout, const FieldPlaces& expected) {
    for (ControlId id : {C::txtInDataset, C::txtOutDataset, C::txtPrjFile}) {
        EXPECT_FLOAT_EQ(layout.Rect(id).width, expected.pathWidth) << ControlName(id);
    }
    EXPECT_FLOAT_EQ(layout.Rect(C::fraGridOptions).width, expected.frameWidth);
    for (ControlId id : {C::txtCellSize, C::txtXReg, C::txtYReg}) {
        EXPECT_FLOAT_EQ(layout.Rect(id).width, expected.cellWidth) << ControlName(id);
    }
    for (ControlId id : {C::lblUnits0, C::lblUnits1, C::lblUnits2}) {
        EXPECT_FLOAT_EQ(layout.Rect(id).left, expected.unitsLeft) << ControlName(id);
    }
    for (ControlId id : {C::cmdGetInDataset, C::cmdGetOutDataset, C::cmdGetPrjFile}) {
        EXPECT_FLOAT_EQ(layout.Rect(id).left, expected.browseLeft) << ControlName(id);
    }
}

constexpr FieldPlaces kLoadedFields{3200, 4815, 1935, 3520, 4640};

TEST(DialogLayout, LoadTakesTheLibraryNumbersAndStaysPutAtItsOwnSize) {
    DialogLayout layout = LoadedLayout();
    EXPECT_FLOAT_EQ(layout.Rect(C::frmQuarnet).width, 6525);
    EXPECT_FLOAT_EQ(layout.Rect(C::picParameters).left, 50);
    EXPECT_FLOAT_EQ(layout.Rect(C::picParameters).width, 5070);
    ExpectFieldPlaces(layout, kLoadedFields);
    // The rows 342-351 win over the early pair 202-211.
    EXPECT_FLOAT_EQ(layout.Rect(C::cmdOK).left, 122);
    EXPECT_FLOAT_EQ(layout.Rect(C::cmdBatch).width, 1005);
    EXPECT_EQ(layout.Margins().field, 1870);
    EXPECT_EQ(layout.Margins().button, 50);

    // The measured margins describe the loaded layout: the first resize, at
    // the loaded size, moves neither the panel nor the button column.
    const DialogLayout loaded = layout;
    const TwipsRect form = layout.Rect(C::frmQuarnet);
    layout.ResizeWindow(form.width, form.height, false);
    ExpectSameRectsExcept(layout, loaded, {C::ctlBatch1});
}

TEST(DialogLayout, PanelResizeFitsTheFieldsToThePanel) {
    DialogLayout layout = LoadedLayout();
    layout.ResizePanel();
    // The cell fields take half the path width, not their loaded 1935; the
    // frame keeps its loaded margin of 1615 over the path fields.
    ExpectFieldPlaces(layout, {3200, 4815, 1600, 1530 + 1600 + 50, 4640});
    EXPECT_FLOAT_EQ(layout.Rect(C::picParameters).width, 5070);
    const TwipsRect& frame = layout.Rect(C::fraGridOptions);
    for (ControlId inside : {C::fraResampling, C::lblUnits0, C::lblUnits1, C::lblUnits2}) {
        EXPECT_LE(layout.Rect(inside).left + layout.Rect(inside).width, frame.width) << ControlName(inside);
    }
}

struct WindowWidthCase {
    const char* name;
    std::vector<float> formWidths;  // resized in this order
    float panelWidth;
    FieldPlaces fields;
    float columnLeft;
};

void PrintTo(const WindowWidthCase& c, std::ostream* out) { *out << c.name; }

class WindowWidth : public testing::TestWithParam<WindowWidthCase> {};

TEST_P(WindowWidth, PanelFieldsAndButtonColumnFollow) {
    DialogLayout layout = LoadedLayout();
    const float height = layout.Rect(C::frmQuarnet).height;
    for (float width : GetParam().formWidths) layout.ResizeWindow(width, height, false);
    EXPECT_FLOAT_EQ(layout.Rect(C::picParameters).width, GetParam().panelWidth);
    ExpectFieldPlaces(layout, GetParam().fields);
    EXPECT_FLOAT_EQ(layout.Rect(C::fraOKCancel).left, GetParam().columnLeft);
    EXPECT_FLOAT_EQ(layout.Rect(C::fraOKCancel).width, 1225);
}

// Loaded: panel 5070, button column 1225 at 5150, so the width margin is
// 6525 - 5070 - 1225 = 230 and the column gap 5150 - 5120 = 30.
INSTANTIATE_TEST_SUITE_P(
    DialogLayout, WindowWidth,
    testing::Values(
        WindowWidthCase{"WiderBy1000", {7525}, 6070, {4200, 5815, 2100, 1530 + 2100 + 50, 5640}, 6150},
        WindowWidthCase{"WiderAndBack", {7525, 6525}, 5070, {3200, 4815, 1600, 3180, 4640}, 5150},
        WindowWidthCase{"DownToColumnPlusMargin", {7525, 1225 + 230}, 6070, {4200, 5815, 2100, 3680, 5640}, 6150},
        WindowWidthCase{"NarrowerStill", {7525, 800}, 6070, {4200, 5815, 2100, 3680, 5640}, 6150},
        // The panel shrinks to 1545, below the field margin: the fields stay.
        WindowWidthCase{"PanelBelowFieldMargin", {7525, 3000}, 1545, {4200, 5815, 2100, 3680, 5640}, 50 + 1545 + 30}),
    [](const testing::TestParamInfo<WindowWidthCase>& param) { return std::string(param.param.name); });

struct GridHeightCase {
    const char* name;
    bool visible;
    float extraHeight;  // beyond the single-mode height
    bool gridGetsExtra;
};

void PrintTo(const GridHeightCase& c, std::ostream* out) { *out << c.name; }

class BatchGrid : public testing::TestWithParam<GridHeightCase> {};

TEST_P(BatchGrid, SitsBelowThePanelAndFillsTheFormWhenShown) {
    DialogLayout layout = LoadedLayout();
    const float singleHeight = layout.FormHeightFor(false);
    EXPECT_FLOAT_EQ(singleHeight, layout.Rect(C::frmQuarnet).height);
    const float designedGridHeight = layout.Rect(C::ctlBatch1).height;

    layout.ResizeWindow(7000, singleHeight + GetParam().extraHeight, GetParam().visible);
    const TwipsRect& panel = layout.Rect(C::picParameters);
    const TwipsRect& grid = layout.Rect(C::ctlBatch1);
    EXPECT_FLOAT_EQ(grid.top, panel.top + panel.height + 30);
    EXPECT_FLOAT_EQ(grid.width, 7000);
    EXPECT_FLOAT_EQ(grid.height, GetParam().gridGetsExtra ? GetParam().extraHeight : designedGridHeight);
    // Batch mode makes room for the grid as it stands.
    EXPECT_FLOAT_EQ(layout.FormHeightFor(true), singleHeight + grid.height);
}

INSTANTIATE_TEST_SUITE_P(DialogLayout, BatchGrid,
                         testing::Values(GridHeightCase{"ShownInATallerForm", true, 1000, true},
                                         GridHeightCase{"ShownWithNoRoomLeft", true, 0, false},
                                         GridHeightCase{"ShownInAShorterForm", true, -500, false},
                                         GridHeightCase{"Hidden", false, 1000, false}),
                         [](const testing::TestParamInfo<GridHeightCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(DialogLayout, TranslatedLibraryMovesOnlyWhatItNamesAndChangesTheMargins) {
    const DialogLayout english = LoadedLayout();
    // Longer labels, and path fields moved right and narrowed to make room.
    DialogLayout translated = LoadedLayout(LibraryWith({{397, "1530"}, {399, "1590"}, {401, "1530"}, {371, "1290"},
                                                        {373, "1200"}, {384, "1690"}, {385, "2900"}, {386, "1690"},
                                                        {387, "2900"}, {388, "1690"}, {389, "2900"}}));
    ExpectSameRectsExcept(translated, english,
                          {C::lblInDataset, C::lblOutDataset, C::lblPrjFile, C::lblResampling, C::lblCellsize,
                           C::txtInDataset, C::txtOutDataset, C::txtPrjFile});
    EXPECT_FLOAT_EQ(translated.Rect(C::lblInDataset).width, 1530);
    EXPECT_FLOAT_EQ(translated.Rect(C::txtOutDataset).left, 1690);
    EXPECT_EQ(translated.Margins().field, 5070 - 2900);
    EXPECT_EQ(translated.Margins().button, 4640 - 1690 - 2900);

    const float height = english.Rect(C::frmQuarnet).height;
    translated.ResizeWindow(7525, height, false);
    EXPECT_FLOAT_EQ(translated.Rect(C::txtInDataset).width, 3900);
    EXPECT_FLOAT_EQ(translated.Rect(C::txtCellSize).width, 1950);
    EXPECT_FLOAT_EQ(translated.Rect(C::cmdGetPrjFile).left, 1690 + 3900 + 50);
}

TEST(DialogLayout, FormWidthChangedAtLoadResizesAtOnceWithNoMargins) {
    // The early resize puts the button column after a panel of 7525 - 1225;
    // the later rows give the panel and its fields their numbers again.
    DialogLayout layout = LoadedLayout(LibraryWith({{341, "7525"}}));
    EXPECT_FLOAT_EQ(layout.Rect(C::fraOKCancel).left, 50 + 7525 - 1225);
    EXPECT_FLOAT_EQ(layout.Rect(C::picParameters).width, 5070);
    ExpectFieldPlaces(layout, kLoadedFields);
    EXPECT_EQ(layout.Margins().column, 50 + 7525 - 1225 - 5070 - 50);
    EXPECT_EQ(layout.Margins().width, 7525 - 5070 - 1225);

    layout.ResizeWindow(7525, layout.Rect(C::frmQuarnet).height, false);
    EXPECT_FLOAT_EQ(layout.Rect(C::picParameters).width, 5070);
    EXPECT_FLOAT_EQ(layout.Rect(C::fraOKCancel).left, 50 + 7525 - 1225);
}

TEST(DialogLayout, LoadAsksForEveryNumberInTheFormsOrder) {
    std::vector<std::int32_t> asked;
    DialogLayout layout;
    layout.Load(
        [&asked](std::int32_t id) {
            asked.push_back(id);
            return ResText(id);
        },
        kNumbers);
    // Each button's early pair comes just before its own row.
    std::vector<std::int32_t> expected{341, 206, 207, 342, 343, 204, 205, 344, 345, 202, 203,
                                       346, 347, 208, 209, 348, 349, 210, 211, 350, 351};
    for (std::int32_t id = 352; id <= 403; ++id) expected.push_back(id);
    EXPECT_EQ(asked, expected);

    EXPECT_THROW(layout.Load(LibraryWith({{353, "wide"}}), kNumbers), ToolError);
}

}  // namespace
}  // namespace quarnet
