#include "platform/host/HostInstance.h"

#include <signal.h>

#include <cerrno>
#include <charconv>
#include <vector>

#include "common/UserLocale.h"
#include "platform/host/HostPreferences.h"
#include "platform/host/SettingNames.h"
#include "platform/registry/RegistryStore.h"

namespace zandrel {
namespace {

namespace names = quarnet::settings;

constexpr const char* kAlwaysOnTop = "AlwaysOnTop";

// The values of the tool's "Settings" that outlive a session.
constexpr const char* kRememberedValues[] = {names::kInputPath, names::kOutputPath, names::kToolLeft, names::kToolTop};

// Takes plain decimal ids of at most nine digits, which fit a 32-bit pid_t: "4711" passes, while
// "0", "007", "12a" and "-5" do not.
bool IsProcessId(const std::string& text, pid_t& pid) {
    if (text.empty() || text.size() > 9 || text.front() == '0') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
    return error == std::errc() && end == text.data() + text.size() && pid > 0;
}

}  // namespace

HostInstance::HostInstance(registry::RegistryStore& store, std::string instanceId, const HostPreferences& preferences)
    : store_(store), instanceId_(std::move(instanceId)) {
    store_.DeleteKeyTree(Key());
    store_.CreateKeyPath(Key());
    ApplyPreferences(preferences);
    CopyRememberedValues(kRememberedKey, Key() + "\\" + names::kSettingsSection);
}

HostInstance::~HostInstance() {
    try {
        CopyRememberedValues(Key() + "\\" + names::kSettingsSection, kRememberedKey);
        store_.DeleteKeyTree(Key());
    } catch (const registry::RegistryError&) {
        // Left behind, it is dropped when the next host starts.
    }
}

std::string HostInstance::Key() const { return std::string(kInstancesKey) + "\\" + instanceId_; }

void HostInstance::ApplyPreferences(const HostPreferences& preferences) {
    const std::string settings = Key() + "\\" + names::kSettingsSection;
    store_.CreateKeyPath(settings);
    store_.SetValue(settings, kAlwaysOnTop, preferences.alwaysOnTop ? "1" : "0");
    store_.SetValue(settings, names::kPrecisionNew, preferences.precisionNew);
    store_.SetValue(settings, names::kPrecisionDerived, preferences.precisionDerived);
}

// Only the values the source holds; the others stay as they are.
void HostInstance::CopyRememberedValues(const std::string& fromKey, const std::string& toKey) {
    if (!store_.KeyExists(fromKey)) return;
    const auto values = store_.ListValues(fromKey);
    for (const char* name : kRememberedValues) {
        for (const auto& value : values) {
            if (value.name != name) continue;
            store_.CreateKeyPath(toKey);
            store_.SetValue(toKey, name, value.data);
        }
    }
}

int HostInstance::DropEndedInstances(registry::RegistryStore& store, const ProcessTest& isRunning) {
    std::vector<std::string> instances;
    try {
        instances = store.ListSubKeys(kInstancesKey);
    } catch (const registry::RegistryError&) {
        return 0;
    }
    int dropped = 0;
    for (const auto& instance : instances) {
        pid_t pid = 0;
        // A name that is no process id cannot be tied to a process, so its key stays and isRunning
        // is not asked about it.
        if (!IsProcessId(instance, pid) || isRunning(instance)) continue;
        if (store.DeleteKeyTree(std::string(kInstancesKey) + "\\" + instance)) ++dropped;
    }
    return dropped;
}

bool HostInstance::ProcessIsRunning(const std::string& instanceId) {
    pid_t pid = 0;
    if (!IsProcessId(instanceId, pid)) return false;
    // A process of another user answers EPERM: it exists.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

void HostInstance::WriteUserLocale(registry::RegistryStore& store) {
    store.CreateKeyPath(names::kInternationalKey);
    store.SetValue(names::kInternationalKey, names::kLocale,
                   quarnet::UserLocale::LocaleValueOf(quarnet::UserLocale::DefaultLocaleId()));
}

}  // namespace zandrel
