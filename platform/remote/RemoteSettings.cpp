/*
 * Moves the Remote Processing settings between memory and a registry store, in two places: the
 * user's own key and the instance keys of hosts. Load builds the settings from the user's key and
 * Save writes them back there, while ApplyTo copies them into one instance key and
 * ApplyToRunningHosts repeats that for the hosts whose process runs. Reads go through helpers that
 * turn a RegistryError into an empty list, whereas a failed write reaches the caller. Save and
 * ApplyTo share WriteConnection, so a connection has the same five values in both places.
 */
#include "platform/remote/RemoteSettings.h"

#include "common/AsciiText.h"
#include "platform/host/HostInstance.h"
#include "platform/host/SettingNames.h"
#include "platform/registry/RegistryStore.h"

namespace zandrel::remote {
namespace {

namespace names = quarnet::settings;

constexpr const char* kConnections = "Connections";

std::string ConnectionsKey() { return std::string(RemoteSettings::kKey) + "\\" + kConnections; }

// The first value whose name matches wins, whatever its case. A value that is present but empty
// gives its empty text, not the fallback.
std::string ValueOf(const std::vector<registry::RegistryValue>& values, const char* name, const std::string& otherwise) {
    for (const auto& value : values) {
        if (quarnet::EqualsIgnoreCase(value.name, name)) return value.data;
    }
    return otherwise;
}

// After a RegistryError the list is empty, so in Load each ValueOf on that key gives its fallback.
std::vector<registry::RegistryValue> ValuesOf(registry::RegistryStore& store, const std::string& key) {
    try {
        return store.ListValues(key);
    } catch (const registry::RegistryError&) {
        return {};
    }
}

// An empty list on failure makes the loops over it do nothing: Load finds no connections, and Save
// and ApplyTo delete none.
std::vector<std::string> SubKeysOf(registry::RegistryStore& store, const std::string& key) {
    try {
        return store.ListSubKeys(key);
    } catch (const registry::RegistryError&) {
        return {};
    }
}

// The connection's name is not among the values: it lives in the key's own name, from which Load
// takes it back. Empty fields are written too, so a cleared field replaces its old value.
void WriteConnection(registry::RegistryStore& store, const std::string& key, const ServerConnection& connection) {
    store.CreateKeyPath(key);
    store.SetValue(key, names::kServerName, connection.serverName);
    store.SetValue(key, names::kServerInstance, connection.serverInstance);
    store.SetValue(key, names::kUserLogin, connection.userLogin);
    store.SetValue(key, names::kPassword, connection.password);
    store.SetValue(key, names::kCertificateFile, connection.caFile);
}

// Matches by prefix, so that ApplyTo also finds sections of connections these settings no longer
// hold. The prefix must stand at the very start, hence the comparison with 0.
bool IsRemoteSection(const std::string& name) {
    return quarnet::EqualsIgnoreCase(name, names::kRemoteSection) ||
           quarnet::FindIgnoreCase(name, names::kRemoteConnectionSectionPrefix) == 0;
}

}  // namespace

RemoteSettings RemoteSettings::Load(registry::RegistryStore& store) {
    RemoteSettings settings;
    const auto values = ValuesOf(store, kKey);
    settings.selectedServer = ValueOf(values, names::kSelectedServer, "");
    // Only the text "0" turns scheduling off; a missing value or one such as "no" counts as on.
    settings.scheduleJobs = ValueOf(values, names::kScheduleJobs, "1") != "0";
    const std::string remote = ValueOf(values, names::kProcessRemotely, "");
    // Other text leaves the optional unset, which keeps "not decided" apart from a plain no.
    if (remote == "0" || remote == "1") settings.processRemotely = remote == "1";
    for (const auto& name : SubKeysOf(store, ConnectionsKey())) {
        const auto connection = ValuesOf(store, ConnectionsKey() + "\\" + name);
        settings.connections.push_back({name, ValueOf(connection, names::kServerName, ""),
                                        ValueOf(connection, names::kServerInstance, ""),
                                        ValueOf(connection, names::kUserLogin, ""),
                                        ValueOf(connection, names::kPassword, ""),
                                        ValueOf(connection, names::kCertificateFile, "")});
    }
    return settings;
}

// Written in place, a removed connection removed: a save that breaks off
// leaves the other settings as they were.
void RemoteSettings::Save(registry::RegistryStore& store) const {
    store.CreateKeyPath(kKey);
    if (selectedServer.empty()) {
        // No selection is stored as no value; if the old one stayed, the next Load would select
        // that server again.
        store.DeleteValue(kKey, names::kSelectedServer);
    } else {
        store.SetValue(kKey, names::kSelectedServer, selectedServer);
    }
    store.SetValue(kKey, names::kScheduleJobs, scheduleJobs ? "1" : "0");
    if (processRemotely) {
        store.SetValue(kKey, names::kProcessRemotely, *processRemotely ? "1" : "0");
    } else {
        store.DeleteValue(kKey, names::kProcessRemotely);
    }
    store.CreateKeyPath(ConnectionsKey());
    for (const auto& name : SubKeysOf(store, ConnectionsKey())) {
        // Find ignores case, so a stored key "LAB" is kept while the settings hold "Lab".
        if (Find(name) == nullptr) store.DeleteKeyTree(ConnectionsKey() + "\\" + name);
    }
    for (const auto& connection : connections) WriteConnection(store, ConnectionsKey() + "\\" + connection.name, connection);
}

void RemoteSettings::ApplyTo(registry::RegistryStore& store, const std::string& instanceKey) const {
    for (const auto& section : SubKeysOf(store, instanceKey)) {
        // The old sections must go first: the writes below skip an empty selection and an unset
        // processRemotely, so earlier values of these would otherwise stay in force.
        if (IsRemoteSection(section)) store.DeleteKeyTree(instanceKey + "\\" + section);
    }
    const std::string remote = instanceKey + "\\" + names::kRemoteSection;
    store.CreateKeyPath(remote);
    if (!selectedServer.empty()) store.SetValue(remote, names::kSelectedServer, selectedServer);
    store.SetValue(remote, names::kScheduleJobs, scheduleJobs ? "1" : "0");
    if (processRemotely) store.SetValue(remote, names::kProcessRemotely, *processRemotely ? "1" : "0");
    for (const auto& connection : connections) {
        WriteConnection(store, instanceKey + "\\" + names::kRemoteConnectionSectionPrefix + connection.name, connection);
    }
}

void RemoteSettings::ApplyToRunningHosts(registry::RegistryStore& store) const {
    for (const auto& instance : SubKeysOf(store, HostInstance::kInstancesKey)) {
        if (HostInstance::ProcessIsRunning(instance)) ApplyTo(store, std::string(HostInstance::kInstancesKey) + "\\" + instance);
    }
}

// The pointer leads into the connections vector, so adding or removing connections can leave it
// dangling.
const ServerConnection* RemoteSettings::Find(const std::string& name) const {
    for (const auto& connection : connections) {
        if (quarnet::EqualsIgnoreCase(connection.name, name)) return &connection;
    }
    return nullptr;
}

// The first rule broken gives the reason. The empty name has to be caught first, because front()
// and back() are undefined on an empty string.
std::string RemoteSettings::RefusalOfName(const std::string& name) {
    if (name.empty()) return "a connection needs a name";
    if (name.size() > 64) return "a connection name has at most 64 characters";
    if (name.front() == ' ' || name.back() == ' ') return "a connection name neither starts nor ends with a blank";
    for (const unsigned char c : name) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                             c == '-' || c == '_' || c == '.';
        // This keeps out the backslash, which would open a deeper registry key, and the comma,
        // which would split a history line.
        if (!allowed) return "a connection name holds only letters, digits, blanks, '-', '_' and '.'";
    }
    // The character test lets "-99" through, so it needs a rule of its own.
    if (name == "-99") return "-99 stands for no connection";
    return {};
}

}  // namespace zandrel::remote
