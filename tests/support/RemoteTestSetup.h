#pragma once
// A user's side of remote processing, for the tests on the local cluster: a
// settings store of its own with a host instance, the documents folder (the
// job history and the jobs' folders) and the user's key file in the test's
// folder, the Remote Processing tool with a connection to the cluster, and
// a workspace with the sample Albers grid and a projection file to
// geographic. Child processes get the same store, key and folders through
// Environment().

#include <filesystem>
#include <string>

#include "platform/remote/HttpClient.h"
#include "platform/remote/PasswordConverter.h"
#include "platform/remote/RemoteProcessing.h"
#include "tests/support/TestHost.h"

namespace quarnet::testing {

class RemoteTestSetup {
public:
    // The instance is no running process's, so that only this one is kept up to date.
    explicit RemoteTestSetup(const std::filesystem::path& dir, const std::string& instance = "999999998");

    // The connection "local" to the cluster, selected; the token is the cluster's unless given.
    void AddClusterConnection(const std::string& name = "local", const std::string& token = "");
    // The settings as the host hands them to its instance; and the remote switches.
    void ProcessRemotely(bool remote, bool schedule);

    std::string History() const;
    // Variables for a child process: the store, the key's folder.
    std::string Environment() const;
    // A copy of the sample grid under a new name in the workspace.
    std::filesystem::path InputCopy(const std::string& name) const;

    std::filesystem::path dir;
    std::filesystem::path storeFolder, documents, workspace, input, prj;
    TestHost host;
    zandrel::remote::PasswordConverter converter;
    zandrel::remote::HttpClient http;
    zandrel::remote::RemoteProcessing tool;
};

}  // namespace quarnet::testing
