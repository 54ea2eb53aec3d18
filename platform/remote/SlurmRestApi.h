#pragma once
// A client of Slurm's REST daemon (slurmrestd, API v0.0.38) with JWT
// authentication: the user name and token go in the X-SLURM-USER-NAME and
// X-SLURM-USER-TOKEN headers of each request and nowhere else.

#include <nlohmann/json.hpp>

#include <string>

#include "platform/remote/HttpClient.h"
#include "platform/remote/SlurmAnswer.h"

namespace zandrel::remote {

struct SlurmEndpoint {
    std::string baseUrl;  // http://host:port or https://host:port[/prefix]
    std::string user;
    std::string token;
    std::string caFile{};  // the certificates an https server's must chain to; empty: the system's
};

class SlurmRestApi {
public:
    static constexpr const char* kApiPath = "/slurm/v0.0.38/";

    SlurmRestApi(SlurmEndpoint endpoint, const HttpClient& http) : endpoint_(std::move(endpoint)), http_(http) {}

    // What the checks before any request find: an address that is not one,
    // no user, no token. Status 0 when a request can be sent.
    SlurmAnswer Ready() const;

    SlurmAnswer Submit(const nlohmann::json& job) const;
    SlurmAnswer Job(long id) const;
    SlurmAnswer Cancel(long id) const;
    SlurmAnswer Ping() const;
    // GET partition/{name}, or GET partitions for the cluster's default (an empty name).
    SlurmAnswer Partition(const std::string& name) const;

    // Whether the address is one this client sends to: http or https, no blanks.
    static bool IsServerAddress(const std::string& baseUrl);
    // The expiry a JWT token states (its "exp"), 0 when it states none that can be read.
    static long TokenExpiry(const std::string& token);

private:
    SlurmAnswer Call(const std::string& method, const std::string& path, const std::string& body) const;

    SlurmEndpoint endpoint_;
    const HttpClient& http_;
};

}  // namespace zandrel::remote
