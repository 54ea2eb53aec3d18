/*
 * Exercises the settings a tool keeps under its instance's registry key, in a SQLite store inside
 * a temporary folder. Values go in through ToolSettings, which works on a RegistryAccess over that
 * store, and are read back either the same way or past it, to see what was really stored. A write
 * needs the instance key to exist; without it the value is dropped and reads give their defaults.
 * The later tests hold writes back, damage or lock the store file, and let several processes write
 * to it at once.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "common/NumberService.h"
#include "common/ToolError.h"
#include "datasets/HeldSettingWrites.h"
#include "datasets/ToolSettings.h"
#include "datasets/WindowPlacement.h"
#include "platform/registry/RegistryAccess.h"
#include "platform/registry/SqliteRegistryStore.h"
#include "tests/support/HomeForTheTest.h"
#include "tests/support/TempDir.h"

namespace quarnet {
namespace {

using zandrel::registry::RegistryHiveFiles;
using zandrel::registry::SqliteRegistryStore;

constexpr const char* kInstance = "4242";
const std::string kInstanceKey = std::string("\\HKEY_CURRENT_USER\\Software\\Ostrel\\Zandrel\\") + kInstance;
const std::string kSettingsKey = kInstanceKey + "\\Settings";

// A window that is only a position: saving reads Left and Top, and restoring shows its result
// through Move.
class FakeWindow final : public WindowPlacement {
public:
    FakeWindow(int left, int top) : left_(left), top_(top) {}
    int Left() const override { return left_; }
    int Top() const override { return top_; }
    void Move(int left, int top) override {
        left_ = left;
        top_ = top;
    }

private:
    int left_, top_;
};

class ToolSettingsTest : public ::testing::Test {
protected:
    // Makes the instance key alone. The Settings key below it comes with the first write, as the
    // tests that save right after this call rely on.
    void CreateInstanceKey() { store_.CreateKeyPath(kInstanceKey); }
    std::string Stored(const std::string& valueName) { return registry_.ReadRegistryValue(kSettingsKey, valueName, "<none>"); }

    // The order of these members matters, since they are built from top to bottom: the store needs
    // the folder, the registry the store, the settings the registry and the numbers, and the home
    // override the text of home_.
    testing::TempDir dir_;
    SqliteRegistryStore store_{RegistryHiveFiles(dir_.Path())};
    RegistryAccess registry_{store_};
    NumberService numbers_{NumberLocale::WithSeparator('.')};
    ToolSettings settings_{registry_, numbers_, kInstance};
    const std::string home_ = (dir_ / "home").string();
    testing::HomeForTheTest homeForTheTest_{home_.c_str()};
};

TEST_F(ToolSettingsTest, InstanceIdIsTheHostProcessId) {
    EXPECT_EQ(ToolSettings::CurrentProcessInstanceId(), std::to_string(getpid()));
    EXPECT_EQ(settings_.GetInstanceId(), kInstance);
}

TEST_F(ToolSettingsTest, WithoutTheInstanceKeyNothingIsWritten) {
    std::string path = "/data";
    settings_.SaveInputPath(path);
    settings_.SetToolRunning(true);
    EXPECT_EQ(settings_.GetInputPath(), home_);
    EXPECT_FALSE(settings_.IsToolRunning());
    // A dropped write must not leave an empty Settings key behind either.
    EXPECT_FALSE(store_.KeyExists(kSettingsKey));
}

// A folder the user may write, never the root, where a bare output name
// would make a dataset.
TEST_F(ToolSettingsTest, RememberedFoldersFallBackToTheHomeFolder) {
    CreateInstanceKey();
    EXPECT_EQ(settings_.GetInputPath(), home_);
    EXPECT_EQ(settings_.GetOutputPath(), home_);
    // A value of blanks alone counts as no folder.
    settings_.Write("Settings", "Input Path", "   ");
    EXPECT_EQ(settings_.GetInputPath(), home_);
    // SaveInputPath changes the caller's string as well as the store: the drive letter becomes a
    // capital, so "c:\data" turns into "C:\data" in both places. That is why the tests pass
    // variables here and not literals.
    std::string path = "c:\\data";
    settings_.SaveInputPath(path);
    EXPECT_EQ(path, "C:\\data");
    EXPECT_EQ(Stored("Input Path"), "C:\\data");
    std::string out = "/out/ws";
    settings_.SaveOutputPath(out);
    EXPECT_EQ(settings_.GetOutputPath(), "/out/ws");
}

TEST_F(ToolSettingsTest, TheHomeFolderIsHomeElseTheAccounts) {
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    // Copied at once, because getpwuid returns storage that a later call may overwrite.
    const std::string accountHome = account->pw_dir;
    const struct {
        const char* home;
        std::string folder;
    } cases[] = {{"/home/ana", "/home/ana"}, {"/home/ana//", "/home/ana"}, {"/", "/"},
                 {nullptr, accountHome},     {"", accountHome},             {"relative/home", accountHome}};
    // No instance key is made here, so GetOutputPath has nothing stored and falls back to the home
    // folder. Trailing slashes go ("/home/ana//" gives "/home/ana") but the root stays "/", and a
    // missing, empty or relative HOME gives way to the account's folder.
    for (const auto& c : cases) {
        const testing::HomeForTheTest home(c.home);
        EXPECT_EQ(settings_.GetOutputPath(), c.folder) << (c.home ? c.home : "(no HOME)");
    }
}

TEST_F(ToolSettingsTest, ValueNamesIgnoreCaseAndAWriteTakesTheNewSpelling) {
    CreateInstanceKey();
    store_.CreateKey(kInstanceKey, "Settings");
    // Put straight into the store, since SaveInputPath would write its own spelling of the name.
    store_.SetValue(kSettingsKey, "input path", "/lower");
    EXPECT_EQ(settings_.GetInputPath(), "/lower");
    std::string path = "/upper";
    settings_.SaveInputPath(path);
    const auto values = store_.ListValues(kSettingsKey);
    // One value is left: the save replaced "input path" and did not add a second name that differs
    // only in case.
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, "Input Path");
    EXPECT_EQ(values[0].data, "/upper");
}

TEST_F(ToolSettingsTest, RunningFlagComesFromTheResourceNames) {
    CreateInstanceKey();
    EXPECT_FALSE(settings_.IsToolRunning());
    settings_.SetToolRunning(true);
    EXPECT_EQ(Stored("ToolCurrentlyRunning"), "1");
    EXPECT_TRUE(settings_.IsToolRunning());
    settings_.SetToolRunning(false);
    EXPECT_EQ(Stored("ToolCurrentlyRunning"), "0");
    // A missing flag reads as not running, but a stored text that is neither state is an error and
    // not a silent false.
    settings_.Write("Settings", "ToolCurrentlyRunning", "maybe");
    EXPECT_THROW(settings_.IsToolRunning(), ToolError);
}

TEST_F(ToolSettingsTest, WindowPosition) {
    CreateInstanceKey();
    FakeWindow window(500, 500);
    // With nothing stored the window is still moved, to 0, 0, and does not stay at 500, 500.
    settings_.RestoreWindowPosition(window);
    EXPECT_EQ(window.Left(), 0);
    EXPECT_EQ(window.Top(), 0);

    settings_.SaveWindowPosition(FakeWindow(1440, 720));
    settings_.SaveWindowPosition(FakeWindow(0, 0));  // never written
    EXPECT_EQ(Stored("ToolLeft"), "1440");
    EXPECT_EQ(Stored("ToolTop"), "720");
    // Only a position with both numbers 0 is skipped. Here left is 0 and top is 30, so both are
    // written and the 0 replaces 1440.
    settings_.SaveWindowPosition(FakeWindow(0, 30));
    EXPECT_EQ(Stored("ToolLeft"), "0");
    settings_.RestoreWindowPosition(window);
    EXPECT_EQ(window.Left(), 0);
    EXPECT_EQ(window.Top(), 30);

    settings_.Write("Settings", "ToolTop", "top");
    EXPECT_THROW(settings_.RestoreWindowPosition(window), ToolError);
}

// Held writes read back at once and reach the store once, the last value of
// each name, when the outermost hold ends.
TEST_F(ToolSettingsTest, HeldWritesReachTheStoreOnceAtTheEnd) {
    CreateInstanceKey();
    // Reads the store without going through settings_, which would answer with the value it still
    // holds.
    const RegistryAccess& direct = registry_;
    {
        const HeldSettingWrites outer(settings_);
        std::string first = "/data/a", second = "/data/b";
        settings_.SaveInputPath(first);
        {
            const HeldSettingWrites inner(settings_);
            settings_.SaveInputPath(second);
        }
        EXPECT_EQ(settings_.GetInputPath(), "/data/b") << "read back while held";
        EXPECT_EQ(direct.ReadRegistryValue(kSettingsKey, "Input Path", "(none)"), "(none)") << "not yet stored";
    }
    EXPECT_EQ(direct.ReadRegistryValue(kSettingsKey, "Input Path", "(none)"), "/data/b");
    settings_.Write("Settings", "ToolLeft", "5");
    EXPECT_EQ(direct.ReadRegistryValue(kSettingsKey, "ToolLeft", "(none)"), "5") << "written through again";
}

TEST_F(ToolSettingsTest, OtherInstancesAndSectionsAreSeparate) {
    CreateInstanceKey();
    store_.CreateKeyPath("\\HKEY_CURRENT_USER\\Software\\Ostrel\\Zandrel\\99");
    settings_.WriteToolSetting("99", "Dorvix", "ProcessRemotely", "1");
    EXPECT_EQ(settings_.ReadToolSetting("99", "Dorvix", "ProcessRemotely", "-1"), "1");
    // Instance 4242 does not see what was written for 99, and the next line shows that another
    // section of 99 does not see it either.
    EXPECT_EQ(settings_.Read("Dorvix", "ProcessRemotely", "-1"), "-1");
    EXPECT_EQ(settings_.ReadToolSetting("99", "Settings", "ProcessRemotely", "-1"), "-1");
}

TEST_F(ToolSettingsTest, ACorruptStoreGivesDefaultsAndDropsWrites) {
    // The fixed seed gives the same garbage on each run. The temporary stream closes at the end of
    // its statement, so the bytes are in the file before the first setting is touched.
    std::mt19937 random(11);
    std::string garbage(4096, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    std::ofstream(dir_ / "HKEY_CURRENT_USER.db", std::ios::binary) << garbage;

    std::string path = "/data";
    settings_.SaveInputPath(path);
    settings_.SetToolRunning(true);
    settings_.SaveWindowPosition(FakeWindow(100, 100));
    EXPECT_EQ(settings_.GetInputPath(), home_);
    EXPECT_FALSE(settings_.IsToolRunning());
    FakeWindow window(5, 5);
    settings_.RestoreWindowPosition(window);
    EXPECT_EQ(window.Left(), 0);
    // The registry calls themselves answer 1 here and do not throw.
    EXPECT_EQ(registry_.DeleteRegistryValue(kSettingsKey, "Input Path"), 1);
    EXPECT_EQ(registry_.CreateRegistryKey(kInstanceKey, "Settings"), 1);
}

TEST_F(ToolSettingsTest, AnUnreadableStoreGivesDefaults) {
    // Permission bits do not keep root from reading, so the test would prove nothing there.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    CreateInstanceKey();
    // Stored first, so that the home folder below can only come from the lost access and not from
    // a missing value.
    settings_.Write("Settings", "Input Path", "/data");
    std::filesystem::permissions(dir_ / "HKEY_CURRENT_USER.db", std::filesystem::perms::none);
    EXPECT_EQ(settings_.GetInputPath(), home_);
}

// Two hosts are two processes with their own instance keys and their own
// connections to one store file; both write at the same moment.
TEST_F(ToolSettingsTest, ProcessesWritingTheirInstanceKeysAtOnceLoseNothing) {
    constexpr int kProcesses = 4;
    constexpr int kValuesEach = 40;
    // The parent makes all the instance keys before the first fork, as a write under a missing key
    // would be dropped.
    for (int p = 0; p < kProcesses; ++p) {
        store_.CreateKeyPath("\\HKEY_CURRENT_USER\\Software\\Ostrel\\Zandrel\\" + std::to_string(1000 + p));
    }
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Each child opens its own store, because a SQLite connection must not be carried
            // across a fork.
            SqliteRegistryStore store(RegistryHiveFiles(dir_.Path()), 30000);
            RegistryAccess registry(store);
            ToolSettings host(registry, numbers_, std::to_string(1000 + p));
            for (int v = 0; v < kValuesEach; ++v) host.Write("Settings", "v" + std::to_string(v), std::to_string(p));
            // Leaves without running destructors or exit handlers, which belong to the parent's
            // copy of the fixture and of the test run.
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int p = 0; p < kProcesses; ++p) {
        for (int v = 0; v < kValuesEach; ++v) {
            // Each process wrote its own number, so a missing value reads "lost" and a mixed-up
            // one shows another number: v7 under instance 1002 has to be "2".
            EXPECT_EQ(settings_.ReadToolSetting(std::to_string(1000 + p), "Settings", "v" + std::to_string(v), "lost"),
                      std::to_string(p))
                << "process " << p << " value " << v;
        }
    }
}

}  // namespace
}  // namespace quarnet
