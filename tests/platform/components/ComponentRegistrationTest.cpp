/*
 * Runs the built registration programs as child processes and checks what they leave in a registry
 * store that the test opens itself. The two sides share a temp folder: Run names it in
 * ZANDREL_REGISTRY_DIR, and Store opens the hive files there. A test registers a library first,
 * then puts its class into categories or lets the tool look it up, and undoes this to see the
 * entries go again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/components/ComponentIds.h"
#include "platform/components/ComponentRegistry.h"
#include "platform/registry/SqliteRegistryStore.h"
#include "plugin/ZrQuarnetComponent.h"
#include "resources/IStringRes.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace zandrel::components {
namespace {

using quarnet::testing::RunCommand;
using quarnet::testing::ShellQuote;
using quarnet::testing::TempDir;

const std::string kBin = QUARNET_BIN_DIR;
const std::string kLib = kBin + "/../lib";

// kLib contains "/../", while the registry is expected to hold the resolved path, so expected
// paths are resolved too. canonical throws if the file does not exist.
std::string Canonical(const std::string& path) { return std::filesystem::canonical(path).string(); }

class ComponentRegistration : public ::testing::Test {
protected:
    // Runs a program of the build against this test's own store.
    quarnet::testing::CommandResult Run(const std::string& program, const std::string& arguments) {
        // The variable is set for this one command only. Standard error is dropped, so error text
        // there cannot mix into the output a test compares.
        return RunCommand("ZANDREL_REGISTRY_DIR=" + ShellQuote(dir_.Path().string()) + " " + kBin + "/" + program + " " +
                          arguments + " 2>/dev/null");
    }
    registry::SqliteRegistryStore Store() { return registry::SqliteRegistryStore(registry::RegistryHiveFiles(dir_.Path())); }

    TempDir dir_;
};

TEST_F(ComponentRegistration, EachLibraryRegistersAndRemovesItsOwnClass) {
    struct Case {
        std::string library;
        const char* classId;
        const char* progId;
    };
    for (const Case& c : {Case{kLib + "/libquarnetres.so", quarnet::res::kStringResClassId, quarnet::res::kStringResProgId},
                          Case{kLib + "/libquarnet.so", quarnet::kZrQuarnetClassId, quarnet::kZrQuarnetProgId}}) {
        SCOPED_TRACE(c.library);
        auto store = Store();
        ComponentRegistry registry(store);
        const auto registered = Run("zregsvr", c.library + " /s");
        EXPECT_EQ(registered.status, 0);
        EXPECT_EQ(registered.output, "") << "/s prints nothing";
        // The store was opened before the child process ran, so this lookup must see what another
        // process has written since.
        EXPECT_EQ(registry.LibraryOfClass(c.classId), Canonical(c.library));
        EXPECT_TRUE(store.KeyExists(std::string(kClassesKey) + "\\" + c.progId + "\\CLSID"));

        EXPECT_EQ(Run("zregsvr", c.library + " /u /s").status, 0);
        EXPECT_EQ(registry.LibraryOfClass(c.classId), std::nullopt);
        EXPECT_FALSE(store.KeyExists(std::string(kClassIdKey) + "\\" + c.classId));
        EXPECT_FALSE(store.KeyExists(std::string(kClassesKey) + "\\" + c.progId));
    }
}

TEST_F(ComponentRegistration, TheRegistrationProgramSaysWhatWentWrong) {
    // Position 0 means the output begins with this text, not merely contains it.
    EXPECT_EQ(Run("zregsvr", kLib + "/libquarnet.so").output.find("ZdrRegisterServer in "), 0u);
    // Exit codes tell the failures apart: 3 for a library that is not there, 4 for one without
    // entry points, 2 for a command line with no library or with two.
    EXPECT_EQ(Run("zregsvr", "/nonexistent/libx.so /s").status, 3);
    EXPECT_EQ(Run("zregsvr", kLib + "/libvel.so /s").status, 4) << "an engine library has no entry points";
    EXPECT_EQ(Run("zregsvr", "/s").status, 2);
    EXPECT_EQ(Run("zregsvr", "a.so b.so").status, 2);
}

TEST_F(ComponentRegistration, TheCategoryProgramListsTheToolForTheHost) {
    const std::string tool = kLib + "/libquarnet.so";
    auto store = Store();
    ComponentRegistry registry(store);
    // Later steps build on this one, so a failure ends the test here instead of causing misleading
    // failures below.
    ASSERT_EQ(Run("zregsvr", tool + " /s").status, 0);
    ASSERT_EQ(Run("wexmarl", tool + " /s /a2 /a3").status, 0);
    const std::vector<std::string> tools{quarnet::kZrQuarnetClassId};
    EXPECT_EQ(registry.ClassesImplementing(kToolboxToolsCategory), tools);
    EXPECT_EQ(registry.ClassesImplementing(kCatalogCommandsCategory), tools);
    ASSERT_EQ(Run("wexmarl", tool + " /s /a2 /a3").status, 0);  // twice is the same
    EXPECT_EQ(registry.ClassesImplementing(kToolboxToolsCategory), tools);

    ASSERT_EQ(Run("wexmarl", tool + " /u /s /a2 /a3").status, 0);
    EXPECT_TRUE(registry.ClassesImplementing(kToolboxToolsCategory).empty());
    EXPECT_TRUE(registry.ClassesImplementing(kCatalogCommandsCategory).empty());
    EXPECT_EQ(registry.LibraryOfClass(quarnet::kZrQuarnetClassId), Canonical(tool)) << "the class stays registered";

    EXPECT_EQ(Run("wexmarl", tool + " /s").status, 2) << "no category";
    // The category /a7 is refused with the same code as no category at all.
    EXPECT_EQ(Run("wexmarl", tool + " /s /a7").status, 2);
    EXPECT_EQ(Run("wexmarl", "/nonexistent/libx.so /s /a2").status, 3);
}

TEST_F(ComponentRegistration, TheToolFindsItsResourceLibraryByClassId) {
    // Registered, the translated library is the one the tool loads; the
    // variable that names a library file would take precedence, so it is unset.
    const std::string translated = QUARNET_TRANSLATED_RES;
    ASSERT_EQ(Run("zregsvr", ShellQuote(translated) + " /s").status, 0);
    const auto text = RunCommand("env -u QUARNET_RES_LIBRARY ZANDREL_REGISTRY_DIR=" + ShellQuote(dir_.Path().string()) +
                                 " " + kBin + "/quarnet-res 20002");
    EXPECT_EQ(text.output, "Zandrel-Warnung\n");
    // Only the registration changes between the two identical queries, so the different text shows
    // that the first answer came through it.
    ASSERT_EQ(Run("zregsvr", ShellQuote(translated) + " /u /s").status, 0);
    const auto fallback = RunCommand("env -u QUARNET_RES_LIBRARY ZANDREL_REGISTRY_DIR=" +
                                     ShellQuote(dir_.Path().string()) + " " + kBin + "/quarnet-res 20002");
    EXPECT_EQ(fallback.output, "Zandrel Warning\n") << "unregistered, the library beside the program serves";
}

}  // namespace
}  // namespace zandrel::components
