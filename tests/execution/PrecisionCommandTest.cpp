/*
 * Checks how two settings, PrecisionNew and PrecisionDerived, become the one precision line put
 * before a job's commands.
 */
#include <gtest/gtest.h>

#include "common/NumberService.h"
#include "datasets/ToolSettings.h"
#include "execution/PrecisionCommand.h"
#include "platform/registry/RegistryAccess.h"
#include "platform/registry/SqliteRegistryStore.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHost.h"

namespace quarnet {
namespace {

TEST(PrecisionCommand, FromTheSettingsComparedCaseSensitively) {
    testing::TempDir dir;
    testing::TestHost host(dir.Path());
    const ToolSettings& settings = host.settings;

    EXPECT_EQ(BuildPrecisionCommand(settings), "Precision Single Highest");
    struct Case {
        const char* precisionNew;
        const char* derived;
        const char* line;
    };
    // Only the exact "Single" gives Single as first word; "single" and "Anything" give Double. An
    // unknown second value such as "highest" adds no word, yet the blank before it stays, so the
    // line ends in a space.
    const Case cases[] = {
        {"Double", "Lowest", "Precision Double Lowest"}, {"single", "Single", "Precision Double Single"},
        {"Single", "highest", "Precision Single "},      {"Single", "Double", "Precision Single Double"},
        {"Anything", "Whatever", "Precision Double "},
    };
    for (const auto& c : cases) {
        settings.Write("Settings", "PrecisionNew", c.precisionNew);
        settings.Write("Settings", "PrecisionDerived", c.derived);
        EXPECT_EQ(BuildPrecisionCommand(settings), c.line) << c.precisionNew << " " << c.derived;
    }
}

}  // namespace
}  // namespace quarnet
