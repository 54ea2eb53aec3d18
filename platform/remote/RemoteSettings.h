#pragma once
// The Remote Processing tool's settings, kept for the user across sessions:
// the server connections (name, server address, partition, user, the token
// in its protected form, and a certificate file), the selected connection, whether jobs are
// scheduled and whether tools process remotely. Each host instance hands
// them to its tools in its instance key, in the sections "Dorvix" and
// "Dorvix-" + connection name that the tools read.

#include <optional>
#include <string>
#include <vector>

namespace zandrel::registry {
class RegistryStore;
}

namespace zandrel::remote {

struct ServerConnection {
    std::string name;
    std::string serverName;      // the REST daemon's base address
    std::string serverInstance;  // the partition
    std::string userLogin;
    std::string password;        // the protected token, never the token itself
    std::string caFile{};        // the certificates its https server's must chain to; empty: the system's
};

struct RemoteSettings {
    static constexpr const char* kKey = "\\HKEY_CURRENT_USER\\Software\\Ostrel\\Zandrel Host\\Remote Processing";

    std::vector<ServerConnection> connections;
    std::string selectedServer;         // empty: none
    bool scheduleJobs = true;
    std::optional<bool> processRemotely;  // unset: the tools decide by their engine

    // What is missing or unreadable keeps its default.
    static RemoteSettings Load(registry::RegistryStore& store);
    // Raises RegistryError when the store cannot be written.
    void Save(registry::RegistryStore& store) const;
    // Replaces the remote sections below the instance key with these settings.
    void ApplyTo(registry::RegistryStore& store, const std::string& instanceKey) const;
    // The same for the key of every host that is running now.
    void ApplyToRunningHosts(registry::RegistryStore& store) const;

    const ServerConnection* Find(const std::string& name) const;

    // Why the name cannot name a connection; empty when it can. Names go
    // into key names and comma-separated history lines.
    static std::string RefusalOfName(const std::string& name);
};

}  // namespace zandrel::remote
