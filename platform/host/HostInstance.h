#pragma once
// The host process's instance key in the settings store: tools keep their
// settings of this process below it. It is made, with the host's preferences
// in its "Settings" section, when the host starts and removed when it ends;
// keys left by hosts that ended without removing theirs are dropped. What a
// user would have again next time (the tool's last input and output folders
// and its window's place) is kept under the user's own key when a host ends,
// and a new instance starts with it.

#include <functional>
#include <string>

namespace zandrel::registry {
class RegistryStore;
}

namespace zandrel {

struct HostPreferences;

class HostInstance {
public:
    static constexpr const char* kInstancesKey = "\\HKEY_CURRENT_USER\\Software\\Ostrel\\Zandrel";
    // The user's last session, no process's: never dropped as an instance.
    static constexpr const char* kRememberedKey = "\\HKEY_CURRENT_USER\\Software\\Ostrel\\Zandrel\\Remembered";

    using ProcessTest = std::function<bool(const std::string& instanceId)>;

    // A key of an earlier process with the same id is replaced, never reused:
    // its running flags belong to a process that has ended. Raises
    // RegistryError when the store cannot be written.
    HostInstance(registry::RegistryStore& store, std::string instanceId, const HostPreferences& preferences);
    ~HostInstance();
    HostInstance(const HostInstance&) = delete;
    HostInstance& operator=(const HostInstance&) = delete;

    const std::string& Id() const { return instanceId_; }
    std::string Key() const;
    // Writes changed preferences into the instance's settings.
    void ApplyPreferences(const HostPreferences& preferences);

    // Removes the instance keys (decimal process ids) whose process has
    // ended; gives how many were removed.
    static int DropEndedInstances(registry::RegistryStore& store, const ProcessTest& isRunning = ProcessIsRunning);
    static bool ProcessIsRunning(const std::string& instanceId);

    // Writes the user's locale, from the environment, where the system keeps it.
    static void WriteUserLocale(registry::RegistryStore& store);

private:
    void CopyRememberedValues(const std::string& fromKey, const std::string& toKey);

    registry::RegistryStore& store_;
    std::string instanceId_;
};

}  // namespace zandrel
