#include "cli/CommandLineRemote.h"

#include "cli/ConsoleSchedulingDialog.h"
#include "datasets/ToolSettings.h"
#include "execution/RemoteJobSubmitter.h"
#include "execution/ServerRemoteComponents.h"
#include "platform/host/HostInstance.h"
#include "platform/host/SettingNames.h"
#include "platform/registry/RegistryStore.h"
#include "platform/remote/RemoteSettings.h"

namespace quarnet::cli {
namespace {

constexpr const char* kOwnInstancePrefix = "fresh-";

// The keys of runs that were killed before they could remove theirs.
void DropEndedRunKeys(zandrel::registry::RegistryStore& store) {
    const std::string root = zandrel::HostInstance::kInstancesKey;
    if (!store.KeyExists(root)) return;
    for (const auto& instance : store.ListSubKeys(root)) {
        if (instance.rfind(kOwnInstancePrefix, 0) != 0) continue;
        if (!zandrel::HostInstance::ProcessIsRunning(instance.substr(6))) store.DeleteKeyTree(root + "\\" + instance);
    }
}

}  // namespace

CommandLineRemote::CommandLineRemote(zandrel::registry::RegistryStore& store, const ToolSettings& settings,
                                     const RegistryAccess& registry, MessageBoxService& boxes, std::istream& in,
                                     std::ostream& out, CommandLineRemoteOptions options)
    : store_(store), settings_(settings), registry_(registry), boxes_(boxes), in_(in), out_(out),
      options_(std::move(options)) {
    if (!options_.ownInstance) return;
    try {
        DropEndedRunKeys(store_);
        const std::string key = std::string(zandrel::HostInstance::kInstancesKey) + "\\" + settings_.GetInstanceId();
        store_.CreateKeyPath(key);
        instanceKey_ = key;
        zandrel::remote::RemoteSettings::Load(store_).ApplyTo(store_, instanceKey_);
    } catch (const zandrel::registry::RegistryError&) {
        // Without the store the run reads the defaults: local.
    }
}

CommandLineRemote::~CommandLineRemote() {
    if (instanceKey_.empty()) return;
    try {
        store_.DeleteKeyTree(instanceKey_);
    } catch (const zandrel::registry::RegistryError&) {
        // Left behind, it is dropped by the next run.
    }
}

std::function<std::unique_ptr<RemoteJobSubmitter>()> CommandLineRemote::Factory() {
    return [this] {
        return CreateRemoteSubmitter(
            settings_, registry_, boxes_,
            [this] { return std::make_unique<ConsoleSchedulingDialog>(options_.executionTime, options_.interactive, in_, out_); },
            options_.engineFolder);
    };
}

}  // namespace quarnet::cli
