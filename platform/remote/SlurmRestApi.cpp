/*
 * Sends requests to Slurm's REST daemon and hands back what each came to as a SlurmAnswer. The
 * public calls differ only in method, path and body; all go through Call, which first asks Ready
 * and sends nothing when the endpoint is unfit. A refusal found here therefore has the same form
 * as one from the server, and callers check a single status.
 */
#include "platform/remote/SlurmRestApi.h"

#include <sodium.h>

#include <ctime>

#include "platform/remote/ExecutionTime.h"
#include "platform/remote/ServerStatus.h"

namespace zandrel::remote {
namespace {

std::string TrimmedBase(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

}  // namespace

bool SlurmRestApi::IsServerAddress(const std::string& baseUrl) {
    const bool schemeKnown = baseUrl.rfind("http://", 0) == 0 || baseUrl.rfind("https://", 0) == 0;
    // The length test refuses a bare scheme with no host after it.
    if (!schemeKnown || baseUrl.size() <= std::string("https://").size()) return false;
    for (const unsigned char c : baseUrl) {
        if (c <= ' ' || c == 0x7f) return false;
    }
    return true;
}

long SlurmRestApi::TokenExpiry(const std::string& token) {
    const std::size_t first = token.find('.');
    // The payload lies between the first two dots: in "aa.bbb.c" they are at 2 and 6, so the
    // substring starts at 3 and has 3 characters.
    const std::size_t second = first == std::string::npos ? first : token.find('.', first + 1);
    if (second == std::string::npos || sodium_init() < 0) return 0;
    const std::string payload = token.substr(first + 1, second - first - 1);
    // Base64 decodes to fewer bytes than it has characters, so the payload's own size is room
    // enough; the string is cut to the real length afterwards.
    std::string bytes(payload.size(), '\0');
    std::size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), payload.data(), payload.size(),
                          nullptr, &length, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0) {
        return 0;
    }
    bytes.resize(length);
    const nlohmann::json claims = nlohmann::json::parse(bytes, nullptr, false);
    if (!claims.is_object() || !claims.contains("exp") || !claims["exp"].is_number_integer()) return 0;
    return claims["exp"].get<long>();
}

// The strings in the job must be UTF-8, because dump throws on other bytes.
SlurmAnswer SlurmRestApi::Submit(const nlohmann::json& job) const { return Call("POST", "job/submit", job.dump()); }

SlurmAnswer SlurmRestApi::Job(long id) const { return Call("GET", "job/" + std::to_string(id), ""); }

SlurmAnswer SlurmRestApi::Cancel(long id) const { return Call("DELETE", "job/" + std::to_string(id), ""); }

SlurmAnswer SlurmRestApi::Ping() const { return Call("GET", "ping", ""); }

SlurmAnswer SlurmRestApi::Partition(const std::string& name) const {
    return Call("GET", name.empty() ? std::string("partitions") : "partition/" + name, "");
}

SlurmAnswer SlurmRestApi::Ready() const {
    SlurmAnswer answer;
    if (!IsServerAddress(endpoint_.baseUrl)) {
        answer.status = status::kNotFound;
        answer.reason = "the server name is not an http:// or https:// address";
    } else if (endpoint_.user.empty()) {
        answer.status = status::kLoginRefused;
        answer.reason = "the connection has no user login";
    } else if (endpoint_.token.empty()) {
        answer.status = status::kPasswordRefused;
        // An expiry of 0 means none could be read; such a token goes through, and the server
        // decides.
        answer.reason = "the connection holds no token this user can read";
    } else if (const long expiry = TokenExpiry(endpoint_.token); expiry != 0 && expiry < std::time(nullptr)) {
        answer.status = status::kPasswordRefused;
        answer.reason = "the token expired at " + ExecutionTime::LocalText(static_cast<std::time_t>(expiry));
    }
    return answer;
}

SlurmAnswer SlurmRestApi::Call(const std::string& method, const std::string& path, const std::string& body) const {
    // Checked anew for each request, so a token that expires between two calls is noticed before
    // the second is sent.
    if (SlurmAnswer refused = Ready(); refused.status != status::kAccepted) return refused;
    HttpRequest request;
    request.method = method;
    request.url = TrimmedBase(endpoint_.baseUrl) + kApiPath + path;
    request.headers = {"X-SLURM-USER-NAME: " + endpoint_.user, "X-SLURM-USER-TOKEN: " + endpoint_.token,
                       "Accept: application/json"};
    if (!body.empty()) request.headers.push_back("Content-Type: application/json");
    request.body = body;
    request.caFile = endpoint_.caFile;
    // The token goes along so that it can be cut out of the reason if the server echoes it.
    return ReadSlurmAnswer(http_.Send(request), endpoint_.token);
}

}  // namespace zandrel::remote
