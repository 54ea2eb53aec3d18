/*
 * Lays out a test's folder as one user's environment for remote processing, with a settings store,
 * a documents path, a key file path and a writable copy of the sample grid. The constructor
 * prepares all of this but adds no connection; AddClusterConnection adds and selects one, and
 * ProcessRemotely sets the switches on the same tool.
 */
#include "tests/support/RemoteTestSetup.h"

#include <cstdlib>
#include <fstream>

#include "platform/host/SettingNames.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/LocalCluster.h"
#include "tests/support/RunCommand.h"

namespace quarnet::testing {
namespace {

constexpr const char* kAlbersToGeographic =
    "INPUT\nPROJECTION ALBERS\nUNITS METERS\nDATUM NAD83\nSPHEROID GRS80\nPARAMETERS\n"
    "29 30 00 /* 1st standard parallel\n45 30 00 /* 2nd standard parallel\n-96 00 00 /* central meridian\n"
    "23 00 00 /* latitude of projection's origin\n0.0 /* false easting (meters)\n0.0 /* false northing (meters)\n"
    "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nSPHEROID GRS80\nPARAMETERS\nEND\n";

// The path lies under the folder that the constructor exports as XDG_CONFIG_HOME and Environment
// passes on.
std::filesystem::path KeyFileIn(const std::filesystem::path& dir) {
    return dir / "config" / "zandrel" / "remote-processing.key";
}

}  // namespace

RemoteTestSetup::RemoteTestSetup(const std::filesystem::path& folder, const std::string& instance)
    : dir(folder), storeFolder(folder / "store"), documents(folder / "documents"), workspace(folder / "work"),
      input(workspace / "elev_cm_clip2"), prj(folder / "togeo.prj"), host(storeFolder, instance),
      converter(zandrel::remote::UserKeyFile(KeyFileIn(folder))),
      tool(host.store, converter, http, "\\HKEY_CURRENT_USER\\Software\\Ostrel\\Zandrel\\" + instance) {
    // The converters the code under test makes look in the user's config folder: the test's.
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    std::filesystem::copy(SampleData() / "grid_elev_cm", workspace, std::filesystem::copy_options::recursive);
    // Copied files take over the permissions of their source, so a read-only sample tree would
    // leave a workspace that tests cannot change. The top folder needs this call of its own,
    // because the iterator below visits only what lies under it.
    std::filesystem::permissions(workspace, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(workspace)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    }
    MakeFile(prj, kAlbersToGeographic);
    host.store.CreateKeyPath(settings::kShellFoldersKey);
    host.store.SetValue(settings::kShellFoldersKey, settings::kPersonal, documents.string());
}

void RemoteTestSetup::AddClusterConnection(const std::string& name, const std::string& token) {
    const LocalCluster& cluster = LocalCluster::Get();
    // An empty token selects the cluster's own, so an empty one cannot be tried through this
    // method.
    tool.AddConnection({name, cluster.Url(), cluster.Partition(), cluster.User(), ""},
                       token.empty() ? cluster.Token() : token);
    tool.SelectServer(name);
}

void RemoteTestSetup::ProcessRemotely(bool remote, bool schedule) {
    tool.SetProcessRemotely(remote);
    tool.SetScheduleJobs(schedule);
}

std::string RemoteTestSetup::History() const {
    // A history file that does not exist yet reads as an empty string, because a stream that
    // failed to open yields no characters.
    std::ifstream in(documents / "DorvixJobs.zdr", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string RemoteTestSetup::Environment() const {
    // Only the values are quoted: the shell takes NAME='value' before a command as an assignment,
    // but not when the name is quoted as well.
    return "ZANDREL_REGISTRY_DIR=" + ShellQuote(storeFolder.string()) + " XDG_CONFIG_HOME=" +
           ShellQuote((dir / "config").string());
}

std::filesystem::path RemoteTestSetup::InputCopy(const std::string& name) const {
    const std::filesystem::path copy = workspace / name;
    // The name must be new, since copying onto existing files without an overwrite option throws.
    std::filesystem::copy(input, copy, std::filesystem::copy_options::recursive);
    return copy;
}

}  // namespace quarnet::testing
