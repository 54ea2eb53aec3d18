// Engine messages quote file text and names whole: a control byte in them is
// shown escaped (\t, \n, \r by name, any other as \xHH) instead of cutting the
// line at a NUL or breaking it apart.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/platform/engine/EngineLineTest.h"
#include "tests/support/DatasetFixtures.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using quarnet::testing::SampleData;

constexpr const char* kGeographicGda94 = "PROJECTION GEOGRAPHIC\nUNITS DD\nDATUM GDA94\nPARAMETERS\n";

class ControlBytesInMessagesTest : public testing::EngineLineTest {
protected:
    std::string ProjectionFile(const std::string& input) {
        return Write("control.prj", "INPUT\n" + input + "OUTPUT\n" + kGeographicGda94 + "END\n");
    }
    // The geographic sample grid, its prj.adf's datum replaced.
    fs::path SampleWithDatum(const std::string& datum) {
        const fs::path grid = dir_ / "teststa";
        fs::copy(SampleData() / "grid_teststa" / "teststa", grid);
        std::ofstream(grid / "prj.adf", std::ios::binary | std::ios::trunc)
            << "Projection    GEOGRAPHIC\nDatum         " << datum << "\nUnits         DD\nParameters    \n";
        return grid;
    }
};

TEST_F(ControlBytesInMessagesTest, TheWholeTextIsQuotedWithItsControlBytesEscaped) {
    const fs::path sample = SampleData() / "grid_teststa" / "teststa";
    const struct Case {
        const char* name;
        std::string input;       // the input grid
        std::string output;      // the output, beside the temp folder's files
        std::string inputSection;
        std::string says;
    } cases[] = {
        {"ANulInTheProjectionName", sample.string(), "a",
         "PROJECTION UT\0M\nZONE 55\nUNITS METERS\nDATUM GDA94\nPARAMETERS\n"s,
         "INPUT section: the projection UT\\x00M is not known"},
        {"OtherControlBytesInADatum", sample.string(), "b",
         "PROJECTION GEOGRAPHIC\nUNITS DD\nDATUM GDA\x01" "94\x7F\x1B\nPARAMETERS\n",
         "DATUM GDA\\x0194\\x7F\\x1B cannot be expressed: it is not a datum code"},
        {"AControlByteInTheInputName", (dir_ / "in\x02put").string(), "c", kGeographicGda94,
         "the input grid " + (dir_ / "in\\x02put").string() + " does not exist."},
        {"ATabInTheOutputName", sample.string(), "missing\tfolder/d", kGeographicGda94,
         "the folder of the output " + (dir_ / "missing\\tfolder/d").string() + " does not exist."},
        {"ANulInTheInputsPrjAdf", SampleWithDatum("GDA\0"s "94").string(), "e", kGeographicGda94,
         "(DATUM GDA\\x0094 cannot be expressed: it is not a datum code); it was not compared"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prj = ProjectionFile(c.inputSection);
        Run("Project Grid " + c.input + " " + (dir_ / c.output).string() + " " + prj + " NEAREST");
        EXPECT_NE(Lines().find(c.says), std::string::npos) << Lines();
        for (int i = 0; i < messages_.Count(); ++i) {
            for (const char byte : messages_.Element(i)) {
                EXPECT_FALSE(static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) << messages_.Element(i);
            }
        }
    }
}

}  // namespace
}  // namespace vel
