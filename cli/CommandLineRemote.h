#pragma once
// Remote processing for `quarnet run`: the remote submitter with a
// scheduling dialog on the console. A run that names no host instance gets,
// as a host would hand them, the Remote Processing tool's settings in an
// instance key of its own, removed when the run ends (and, when a run was
// killed, by the next run).

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace zandrel::registry {
class RegistryStore;
}

namespace quarnet {
class MessageBoxService;
class RegistryAccess;
class RemoteJobSubmitter;
class ToolSettings;
}  // namespace quarnet

namespace quarnet::cli {

struct CommandLineRemoteOptions {
    std::string executionTime;   // --at
    bool ownInstance = false;    // no --instance was given
    bool interactive = false;    // a terminal can answer
    std::string engineFolder;
};

class CommandLineRemote {
public:
    CommandLineRemote(zandrel::registry::RegistryStore& store, const ToolSettings& settings,
                      const RegistryAccess& registry, MessageBoxService& boxes, std::istream& in, std::ostream& out,
                      CommandLineRemoteOptions options);
    ~CommandLineRemote();
    CommandLineRemote(const CommandLineRemote&) = delete;
    CommandLineRemote& operator=(const CommandLineRemote&) = delete;

    std::function<std::unique_ptr<RemoteJobSubmitter>()> Factory();

private:
    zandrel::registry::RegistryStore& store_;
    const ToolSettings& settings_;
    const RegistryAccess& registry_;
    MessageBoxService& boxes_;
    std::istream& in_;
    std::ostream& out_;
    CommandLineRemoteOptions options_;
    std::string instanceKey_;
};

}  // namespace quarnet::cli
