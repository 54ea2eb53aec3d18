// The engine library as the tool reaches it: found in its folder without
// loading it, loaded by the first engine object, refused with its name when
// it cannot be loaded. This program links no engine and no GDAL.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/api/MessageList.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/loader/EngineLibrary.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/MappedLibraries.h"
#include "tests/support/TempDir.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::MapsLibrary;
using quarnet::testing::TempDir;

// The build passes the folder in as a macro, so the tests use the engine library it names and not
// one found elsewhere on the system.
const fs::path kEngineFolder = QUARNET_LIB_DIR;

// Gives each test a temporary folder with three others in it: one without a library, a link to the
// real engine folder, and one whose libvel.so is a text file.
class EngineLibraryTest : public ::testing::Test {
protected:
    EngineLibraryTest() {
        fs::create_directory(dir_ / "empty");
        fs::create_directory_symlink(kEngineFolder, dir_ / "link");
        fs::create_directory(dir_ / "broken");
        // The file has the right name but cannot be loaded, so the failure comes from the loading
        // itself and not from a missing file.
        std::ofstream(dir_ / "broken" / "libvel.so") << "not a library\n";
    }
    TempDir dir_;
};

TEST_F(EngineLibraryTest, TheFolderIsFoundWithoutLoadingAnything) {
    const struct {
        const char* name;
        fs::path folder;
        std::string expected;
    } cases[] = {
        {"the engine's folder", kEngineFolder, fs::canonical(kEngineFolder).string()},
        {"through a link", dir_ / "link", fs::canonical(kEngineFolder).string()},
        {"a folder without it", dir_ / "empty", ""},
        {"no folder", dir_ / "missing", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(EngineLibrary(c.folder).Folder(), c.expected) << c.name;
    // This holds only while nothing in the process has loaded the engine. The test that does load
    // it stands last in the file.
    EXPECT_FALSE(MapsLibrary("libvel.so"));
}

TEST_F(EngineLibraryTest, ALibraryThatCannotBeLoadedIsNamed) {
    for (const fs::path& folder : {dir_ / "empty", dir_ / "broken"}) {
        EngineLibrary library(folder);
        try {
            library.CreateServer();
            ADD_FAILURE() << "made an engine from " << folder;
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find((folder / "libvel.so").string()), std::string::npos) << e.what();
        }
        // A first failure must not leave the object looking loaded: a second call, through another
        // method, has to throw as well.
        EXPECT_THROW(library.RemovePartialOutputsOnTermination(), EngineError) << "and again";
    }
}

TEST_F(EngineLibraryTest, TheFirstEngineObjectLoadsTheEngineAndGdal) {
    // Declared before the engine objects, so it is destroyed after them; their code comes from the
    // library it loads.
    EngineLibrary library(kEngineFolder);
    // Checked after the object is made and before CreateServer, which shows that it is the call
    // that loads both libraries, not the constructor.
    EXPECT_FALSE(MapsLibrary("libvel.so"));
    EXPECT_FALSE(MapsLibrary("libgdal.so"));
    const std::shared_ptr<VelAutomationServer> engine = library.CreateServer();
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(MapsLibrary("libvel.so"));
    EXPECT_TRUE(MapsLibrary("libgdal.so"));
    MessageList messages;
    const fs::path grid = quarnet::testing::SampleData() / "grid_elev_cm" / "elev_cm_clip2";
    EXPECT_EQ(engine->Command(&messages, "&describe " + grid.string()), 0);
    EXPECT_EQ(engine->GetVariable("PRJ$UNITS"), "METERS");
    const std::shared_ptr<VelAutomationServer> second = library.CreateServer();
    EXPECT_NE(second, engine) << "each call makes an object of its own";
    // The first engine's &describe set this variable. The second engine reads it as empty, so
    // variables belong to one object and are not shared through the library.
    EXPECT_EQ(second->GetVariable("PRJ$UNITS"), "");
}

}  // namespace
}  // namespace vel
