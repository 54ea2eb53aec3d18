/*
 * Checks that remote connection settings survive a store, reach the sections a tool reads, and
 * refuse unusable connection names. The tests build their stores in temporary folders and share
 * one set of settings with two connections. Saving and loading goes through the user's own keys,
 * while the two apply tests write below an instance key and read back through the tool's settings,
 * so the writing and reading sides must agree on section and value names.
 */
#include "platform/remote/RemoteSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/TempDir.h"
#include "tests/support/TestHost.h"

namespace zandrel::remote {
namespace {

using quarnet::testing::TempDir;
using quarnet::testing::TestHost;

// Ends in a backslash because the tests append an instance's number straight to it, as in
// Zandrel\4242.
constexpr const char* kInstances = "\\HKEY_CURRENT_USER\\Software\\Ostrel\\Zandrel\\";

// Both switches differ from what an empty store loads (scheduleJobs true, processRemotely unset),
// so a value that Save or Load dropped would be noticed.
RemoteSettings TwoConnections() {
    RemoteSettings settings;
    settings.connections = {{"local", "http://127.0.0.1:6820", "batch", "ana", "secretbox:AAAA"},
                            {"hpc two", "https://hpc.example:6820", "", "ana.k", "secretbox:BBBB", "/etc/hpc/ca.pem"}};
    settings.selectedServer = "hpc two";
    settings.scheduleJobs = false;
    settings.processRemotely = true;
    return settings;
}

TEST(RemoteSettings, SavedForTheUserAndLoadedBack) {
    TempDir dir;
    TestHost host(dir / "store");
    TwoConnections().Save(host.store);
    const RemoteSettings loaded = RemoteSettings::Load(host.store);
    ASSERT_EQ(loaded.connections.size(), 2u);
    ASSERT_NE(loaded.Find("HPC Two"), nullptr) << "names compare ignoring case";
    EXPECT_EQ(loaded.Find("hpc two")->name, "hpc two");
    EXPECT_EQ(loaded.Find("hpc two")->serverName, "https://hpc.example:6820");
    EXPECT_EQ(loaded.Find("hpc two")->serverInstance, "");
    EXPECT_EQ(loaded.Find("local")->serverInstance, "batch");
    EXPECT_EQ(loaded.Find("local")->userLogin, "ana");
    EXPECT_EQ(loaded.Find("local")->password, "secretbox:AAAA");
    EXPECT_EQ(loaded.Find("local")->caFile, "");
    EXPECT_EQ(loaded.Find("hpc two")->caFile, "/etc/hpc/ca.pem");
    EXPECT_EQ(loaded.selectedServer, "hpc two");
    EXPECT_FALSE(loaded.scheduleJobs);
    EXPECT_EQ(loaded.processRemotely, true);

    // A store in another folder sees nothing of what was saved above, so this load shows the
    // defaults.
    TestHost empty(dir / "empty");
    const RemoteSettings nothing = RemoteSettings::Load(empty.store);
    EXPECT_TRUE(nothing.connections.empty());
    EXPECT_TRUE(nothing.scheduleJobs) << "the tools' default";
    EXPECT_FALSE(nothing.processRemotely.has_value());
}

// What a host hands its tools is what the tool reads through its own settings.
TEST(RemoteSettings, AHostInstanceGetsTheSectionsTheToolReads) {
    TempDir dir;
    // The host's number must match the key given to ApplyTo, or the tool would read another
    // instance's sections.
    TestHost host(dir / "store", "4242");
    // A section of a connection that the settings no longer have: ApplyTo has to delete it, not
    // only write its own.
    host.store.CreateKeyPath(std::string(kInstances) + "4242\\Dorvix-gone");
    host.store.SetValue(std::string(kInstances) + "4242\\Dorvix-gone", "Server Name", "http://old:1");
    TwoConnections().ApplyTo(host.store, std::string(kInstances) + "4242");
    const quarnet::ToolSettings& tool = host.settings;
    // Read gives back its third argument when the value is missing, so "-99" tells a missing value
    // from one stored empty, like Server Instance below.
    EXPECT_EQ(tool.Read("Dorvix", "SelectedServer", "-99"), "hpc two");
    EXPECT_EQ(tool.Read("Dorvix", "Schedule Jobs", "1"), "0");
    EXPECT_EQ(tool.Read("Dorvix", "ProcessRemotely", "-1"), "1");
    EXPECT_EQ(tool.Read("Dorvix-hpc two", "Server Name", "-99"), "https://hpc.example:6820");
    EXPECT_EQ(tool.Read("Dorvix-hpc two", "Server Instance", "-99"), "");
    EXPECT_EQ(tool.Read("Dorvix-local", "User Login", "-99"), "ana");
    EXPECT_EQ(tool.Read("Dorvix-local", "Password", "-99"), "secretbox:AAAA");
    EXPECT_EQ(tool.Read("Dorvix-hpc two", "CA File", "-99"), "/etc/hpc/ca.pem");
    EXPECT_EQ(tool.Read("Dorvix-gone", "Server Name", "-99"), "-99") << "a removed connection goes";

    // Applied over the filled sections, unset settings must remove the old values.
    RemoteSettings unset;
    unset.ApplyTo(host.store, std::string(kInstances) + "4242");
    EXPECT_EQ(tool.Read("Dorvix", "ProcessRemotely", "-1"), "-1") << "unset: the tool decides by its engine";
    EXPECT_EQ(tool.Read("Dorvix", "SelectedServer", "-99"), "-99");
}

TEST(RemoteSettings, RunningHostsAreToldAndEndedOnesLeftAlone) {
    TempDir dir;
    // This process's own ID stands for a running host; 999999999 is above any process ID Linux
    // gives out.
    TestHost running(dir / "store", std::to_string(::getpid()));
    running.store.CreateKeyPath(std::string(kInstances) + "999999999");
    TwoConnections().ApplyToRunningHosts(running.store);
    EXPECT_EQ(running.settings.Read("Dorvix", "SelectedServer", "-99"), "hpc two");
    EXPECT_FALSE(running.store.KeyExists(std::string(kInstances) + "999999999\\Dorvix"));
}

TEST(RemoteSettings, ConnectionNames) {
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"local", true},        {"hpc two", true},   {"gis-1_a.b", true}, {"", false},
        {"a,b", false},         {"a\\b", false},     {" lead", false},   {"trail ", false},
        {"-99", false},         {"tab\there", false}, {"ü", false},
    };
    // An empty refusal text means that the name is accepted.
    for (const auto& c : cases) EXPECT_EQ(RemoteSettings::RefusalOfName(c.name).empty(), c.accepted) << c.name;
    EXPECT_FALSE(RemoteSettings::RefusalOfName(std::string(65, 'a')).empty());
}

}  // namespace
}  // namespace zandrel::remote
