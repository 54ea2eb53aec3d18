// The checks of a request that did not come through the dialog (quarnet run,
// a script) and the dialog's own checks of the same values in its batch
// grid's cells: the same rows are accepted and refused, each refusal with the
// same first message.
#include "request/RequestCheck.h"

#include <gtest/gtest.h>

#include "projection/KeywordTables.h"
#include "request/FieldValueChecks.h"
#include "resources/ResourceLibrary.h"
#include "tests/dialog/DialogTestBench.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/SilentServices.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;

const std::string kPrj = std::string(QUARNET_FIXTURES_DIR) + "/projection/albers.prj";

struct Verdict {
    bool passed = true;
    std::string firstMessage;
};

class RequestCheckAgreementTest : public ::testing::Test {
protected:
    RequestCheckAgreementTest() {
        bench_.fakeEngine->variables["PRJ$UNITS"] = "METERS";
        grid_ = MakeGrid(bench_.dir.Path() / "data", "elev").string();
        cover_ = MakeCoverage(bench_.dir.Path() / "data", "roads").string();
        existing_ = MakeGrid(bench_.dir.Path() / "data", "taken").string();
    }

    Verdict ThroughTheCommandLine(RequestValues values) {
        RecordingMessageBoxService boxes;
        RecordingErrorReporter reporter;
        SilentForm form;
        const KeywordTables keywords = KeywordTables::LoadFromResources();
        const RequestCheck check({boxes, bench_.host.settings, bench_.numbers, keywords, reporter, form});
        const bool passed = check.Check(values);
        return {passed, boxes.Shown().empty() ? "" : boxes.Shown().front().text};
    }

    // A fresh dialog each time, its fields typed in their order as a user
    // does, each left for the next. A coverage's grid options cannot be
    // typed (their boxes are off), and an option left out is not touched.
    Verdict ThroughTheDialog(const RequestValues& values) {
        DialogTestBench bench;
        bench.fakeEngine->variables["PRJ$UNITS"] = "METERS";
        const auto type = [&](ControlId box, RequestColumn column, ControlId next) {
            const std::string& value = ValueOf(values, column);
            if (value == UnsetOptionText()) return;
            bench.view.Type(box, value);
            bench.view.Focus(next);
        };
        type(ControlId::txtInDataset, RequestColumn::Input, ControlId::txtOutDataset);
        type(ControlId::txtOutDataset, RequestColumn::Output, ControlId::txtPrjFile);
        type(ControlId::txtPrjFile, RequestColumn::PrjFile, ControlId::txtCellSize);
        if (ValueOf(values, RequestColumn::Type) == kGridType) {
            type(ControlId::txtCellSize, RequestColumn::CellSize, ControlId::txtXReg);
            // Leaving X for Y asks for Y at once: a point of both is typed Y first, without leaving Y.
            const std::string& x = ValueOf(values, RequestColumn::XRegister);
            const std::string& y = ValueOf(values, RequestColumn::YRegister);
            if (x != UnsetOptionText() && y != UnsetOptionText()) {
                bench.view.SetText(ControlId::txtYReg, y);
                bench.dialog.Marks().yReg = false;
            } else {
                type(ControlId::txtYReg, RequestColumn::YRegister, ControlId::txtOutDataset);
            }
            type(ControlId::txtXReg, RequestColumn::XRegister, ControlId::txtOutDataset);
        }
        const auto& shown = bench.boxes.Shown();
        return {shown.empty(), shown.empty() ? "" : shown.front().text};
    }

    DialogTestBench bench_;
    std::string grid_, cover_, existing_;
};

TEST_F(RequestCheckAgreementTest, TheCommandLineAndTheDialogGiveTheSameVerdicts) {
    const std::string unset = UnsetOptionText();
    const std::string out = (bench_.dir.Path() / "data" / "out").string();
    const struct {
        const char* name;
        RequestValues values;
        std::string message;  // the first message of a refusal; empty for a row that passes
    } cases[] = {
        {"a grid with its options unset", {"Grid", grid_, out, kPrj, "Nearest", unset, unset, unset}, ""},
        {"a grid with every option", {"Grid", grid_, out, kPrj, "Bilinear", "30", "1.5", "2.5"}, ""},
        {"a coverage", {"Cover", cover_, out, kPrj, "", "", "", ""}, ""},
        {"a coverage's grid options are not its", {"Cover", cover_, out, kPrj, "", "x", "y", ""}, ""},
        {"a cell size that is no number", {"Grid", grid_, out, kPrj, "Nearest", "ten", unset, unset}, ResText(kCellSizeNotNumeric)},
        {"an X without a Y", {"Grid", grid_, out, kPrj, "Nearest", unset, "5", unset}, ResText(kYNeedsX)},
        {"a Y without an X", {"Grid", grid_, out, kPrj, "Nearest", unset, unset, "5"}, ResText(kXNeedsY)},
        {"a register point that is no number", {"Grid", grid_, out, kPrj, "Nearest", unset, "a", "5"},
         ResText(kRegisterNotNumeric)},
        {"an output that exists", {"Grid", grid_, existing_, kPrj, "Nearest", unset, unset, unset}, "?"},
        {"the output is the input", {"Grid", grid_, grid_, kPrj, "Nearest", unset, unset, unset}, ""},
        {"no such input", {"Grid", grid_ + "x", out, kPrj, "Nearest", unset, unset, unset}, "?"},
        {"no such projection file", {"Grid", grid_, out, kPrj + ".gone", "Nearest", unset, unset, unset}, "?"},
    };
    for (const auto& c : cases) {
        const Verdict commandLine = ThroughTheCommandLine(c.values);
        const Verdict dialog = ThroughTheDialog(c.values);
        EXPECT_EQ(commandLine.passed, dialog.passed) << c.name;
        EXPECT_EQ(commandLine.firstMessage, dialog.firstMessage) << c.name;
        EXPECT_EQ(commandLine.passed, c.message.empty()) << c.name << ": " << commandLine.firstMessage;
        if (c.message != "?") {
            EXPECT_EQ(commandLine.firstMessage, c.message) << c.name;
        }
    }
}

// What only a request from elsewhere can hold: the dialog's fields offer
// nothing else.
TEST_F(RequestCheckAgreementTest, ATypeOrMethodOfNoKindIsRefusedNamingIt) {
    const std::string out = (bench_.dir.Path() / "data" / "out").string();
    const Verdict type = ThroughTheCommandLine({"Raster", grid_, out, kPrj, "", "", "", ""});
    EXPECT_FALSE(type.passed);
    EXPECT_EQ(type.firstMessage, "Raster" + ResText(kUnknownTypeId));
    const Verdict method = ThroughTheCommandLine({"Grid", grid_, out, kPrj, "Spline", "", "", ""});
    EXPECT_FALSE(method.passed);
    EXPECT_EQ(method.firstMessage, "Spline" + ResText(kUnknownMethodId));
    // The dialog takes the type from the input; a request states it, and its input must be of that kind.
    const Verdict kind = ThroughTheCommandLine({"Grid", cover_, out, kPrj, "", "", "", ""});
    EXPECT_FALSE(kind.passed);
    EXPECT_EQ(kind.firstMessage, cover_ + " is not a valid Grid.");
}

}  // namespace
}  // namespace quarnet
