/*
 * Checks what a host writes to the registry store during its life and what remains afterwards: its
 * instance key, the settings carried over to the next host, the clearing of keys left by ended
 * processes, the user's locale and the saved preferences. Each fixture test works on a store in
 * its own temporary folder and reads values back through one lookup helper. Inner scopes end a
 * host instance on purpose, since its destruction is part of what is tested. The last test covers
 * the splitting of toolbox paths and needs no store.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/host/HostInstance.h"
#include "platform/host/HostPreferences.h"
#include "platform/host/ToolTreePath.h"
#include "platform/registry/SqliteRegistryStore.h"
#include "tests/support/TempDir.h"

namespace zandrel {
namespace {

using quarnet::testing::TempDir;
using registry::RegistryHiveFiles;
using registry::SqliteRegistryStore;

const std::string kInstances = HostInstance::kInstancesKey;

// A missing key and a missing value both give nullopt, which differs from a value that is present
// but empty. The key is tested first so that values are listed only for a key that exists. Names
// are compared with their case.
std::optional<std::string> ValueOf(SqliteRegistryStore& store, const std::string& key, const std::string& name) {
    if (!store.KeyExists(key)) return std::nullopt;
    for (const auto& value : store.ListValues(key)) {
        if (value.name == name) return value.data;
    }
    return std::nullopt;
}

// Sets an environment variable for the scope and puts the old value back.
class ScopedVariable {
public:
    // A null value removes the variable for the scope. The old value is copied into a string
    // first, because the pointer from getenv may not survive the setenv that follows.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that did not exist before is removed again, not left behind empty.
    ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

class HostInstanceTest : public ::testing::Test {
protected:
    TempDir dir_;
    // Declared after dir_ because it opens its files in that folder, and so it is also destroyed
    // first.
    SqliteRegistryStore store_{RegistryHiveFiles(dir_.Path())};
};

TEST_F(HostInstanceTest, TheKeyCarriesThePreferencesForTheLifeOfTheHost) {
    HostPreferences preferences;
    preferences.alwaysOnTop = true;
    preferences.precisionNew = "Double";
    const std::string settings = kInstances + "\\4242\\Settings";
    {
        HostInstance instance(store_, "4242", preferences);
        EXPECT_EQ(ValueOf(store_, settings, "AlwaysOnTop"), "1");
        EXPECT_EQ(ValueOf(store_, settings, "PrecisionNew"), "Double");
        // The test never set this one, so the default must be written too: the key carries the
        // full preferences, not just the changed ones.
        EXPECT_EQ(ValueOf(store_, settings, "PrecisionDerived"), "Highest");
        preferences.alwaysOnTop = false;
        instance.ApplyPreferences(preferences);
        EXPECT_EQ(ValueOf(store_, settings, "AlwaysOnTop"), "0");
    }
    // Leaving the scope destroyed the instance, and with it must go the whole key of the id, not
    // only Settings below it.
    EXPECT_FALSE(store_.KeyExists(kInstances + "\\4242"));
}

// The tool's last folders and window place outlive the host that kept them:
// a host that ends leaves them under the user's key, the next one starts with
// them, and its own changes are what the one after it gets.
TEST_F(HostInstanceTest, TheLastFoldersAndPlaceOutliveTheSession) {
    const auto settingsOf = [](const std::string& id) { return kInstances + "\\" + id + "\\Settings"; };
    {
        HostInstance first(store_, "4242", HostPreferences{});
        store_.SetValue(settingsOf("4242"), "Input Path", "/data/in");
        store_.SetValue(settingsOf("4242"), "Output Path", "/data/out");
        store_.SetValue(settingsOf("4242"), "ToolLeft", "120");
        store_.SetValue(settingsOf("4242"), "ToolCurrentlyRunning", "1");
    }
    EXPECT_FALSE(store_.KeyExists(kInstances + "\\4242"));
    // The callback reports every process as ended, so anything mistaken for an instance would be
    // dropped and counted here.
    EXPECT_EQ(HostInstance::DropEndedInstances(store_, [](const std::string&) { return false; }), 0)
        << "the user's key is no instance";
    {
        HostInstance second(store_, "4343", HostPreferences{});
        EXPECT_EQ(ValueOf(store_, settingsOf("4343"), "Input Path"), "/data/in");
        EXPECT_EQ(ValueOf(store_, settingsOf("4343"), "Output Path"), "/data/out");
        EXPECT_EQ(ValueOf(store_, settingsOf("4343"), "ToolLeft"), "120");
        // The first host never had a ToolTop, and the carry-over must leave it absent instead of
        // filling in a value.
        EXPECT_EQ(ValueOf(store_, settingsOf("4343"), "ToolTop"), std::nullopt);
        EXPECT_EQ(ValueOf(store_, settingsOf("4343"), "ToolCurrentlyRunning"), std::nullopt) << "a flag of a process stays with it";
        store_.SetValue(settingsOf("4343"), "Input Path", "/elsewhere");
    }
    HostInstance third(store_, "4444", HostPreferences{});
    EXPECT_EQ(ValueOf(store_, settingsOf("4444"), "Input Path"), "/elsewhere");
}

TEST_F(HostInstanceTest, AKeyLeftByAnEndedProcessOfTheSameIdIsNotReused) {
    // The earlier host crashed with its tool open.
    store_.CreateKeyPath(kInstances + "\\4242\\Settings");
    store_.SetValue(kInstances + "\\4242\\Settings", "ToolCurrentlyRunning", "1");
    // The system hands out process ids again, so a new host can meet a key with its own id.
    // Starting has to clear the old content, or the flag would claim that a tool is running.
    HostInstance instance(store_, "4242", HostPreferences{});
    EXPECT_EQ(ValueOf(store_, kInstances + "\\4242\\Settings", "ToolCurrentlyRunning"), std::nullopt);
}

TEST_F(HostInstanceTest, OnlyKeysOfEndedProcessesAreDropped) {
    // Of the five keys only 200 and 300 are dropped: 100 is reported as running, 0123 is not how a
    // process id is written, and Preferences is no number. A second pass finds nothing more to
    // drop.
    for (const char* key : {"100", "200", "300", "0123", "Preferences"}) store_.CreateKeyPath(kInstances + "\\" + key);
    const auto running = [](const std::string& id) { return id == "100"; };
    EXPECT_EQ(HostInstance::DropEndedInstances(store_, running), 2);
    EXPECT_EQ(store_.ListSubKeys(kInstances), (std::vector<std::string>{"0123", "100", "Preferences"}));
    EXPECT_EQ(HostInstance::DropEndedInstances(store_, running), 0);

    EXPECT_TRUE(HostInstance::ProcessIsRunning(std::to_string(getpid())));
    const pid_t child = fork();
    // The child leaves through _exit so that it does not run the parent's exit handlers or flush
    // its copied output buffers a second time.
    if (child == 0) _exit(0);
    // Until it is waited for, an ended child keeps its id as a zombie and could still pass for
    // running.
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(HostInstance::ProcessIsRunning(std::to_string(child))) << "a reaped child has ended";
    EXPECT_FALSE(HostInstance::ProcessIsRunning("abc"));
}

TEST_F(HostInstanceTest, TheUserLocaleIsWrittenFromTheEnvironment) {
    // LC_ALL and LC_MESSAGES take precedence over LANG, so both are cleared; otherwise the
    // settings of the machine could decide the result.
    const ScopedVariable all("LC_ALL", nullptr);
    const ScopedVariable messages("LC_MESSAGES", nullptr);
    struct Case {
        const char* lang;
        const char* locale;
    };
    // C and the unknown xx_YY both end at 00000409, the same fallback. Each turn writes over the
    // value of the one before, so a write that did nothing would show.
    for (const Case& c : {Case{"ja_JP.UTF-8", "00000411"}, Case{"de_DE.UTF-8", "00000407"}, Case{"C", "00000409"},
                          Case{"xx_YY", "00000409"}}) {
        const ScopedVariable lang("LANG", c.lang);
        HostInstance::WriteUserLocale(store_);
        EXPECT_EQ(ValueOf(store_, "\\HKEY_CURRENT_USER\\Control Panel\\International", "Locale"), c.locale) << c.lang;
    }
}

TEST_F(HostInstanceTest, PreferencesKeepTheirDefaultsForWhatIsMissingOrWrong) {
    EXPECT_FALSE(HostPreferences::Load(store_).alwaysOnTop);
    store_.CreateKeyPath(HostPreferences::kKey);
    // An unknown value falls back to the default, Single. The next line differs from the usual
    // spelling only in case, in both name and value, and is accepted: it loads as Lowest.
    store_.SetValue(HostPreferences::kKey, "PrecisionNew", "Quadruple");
    store_.SetValue(HostPreferences::kKey, "precisionderived", "lowest");
    const auto loaded = HostPreferences::Load(store_);
    EXPECT_EQ(loaded.precisionNew, "Single");
    EXPECT_EQ(loaded.precisionDerived, "Lowest");

    HostPreferences saved;
    saved.alwaysOnTop = true;
    saved.precisionNew = "Double";
    saved.Save(store_);
    const auto again = HostPreferences::Load(store_);
    EXPECT_TRUE(again.alwaysOnTop);
    EXPECT_EQ(again.precisionNew, "Double");
}

TEST(ToolTreePath, FoldersAreSeparatedByOneBackslash) {
    EXPECT_EQ(ToolTreePath::FoldersOf("Data Management Tools\\Projections"),
              (std::vector<std::string>{"Data Management Tools", "Projections"}));
    // Backslashes at either end or in a row produce no empty folder, and spaces around a name are
    // trimmed, so only a and b remain.
    EXPECT_EQ(ToolTreePath::FoldersOf("\\a\\\\ b \\"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(ToolTreePath::FoldersOf("").empty());
}

}  // namespace
}  // namespace zandrel
