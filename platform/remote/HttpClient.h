#pragma once
// HTTP for the remote components, on libcurl: one request at a time, TLS
// peers and host names always checked (against the system's certificate
// authorities or a request's own), no redirects followed, nothing logged.
// Headers may carry secrets, so no error text ever holds one. A server is
// not trusted to end its answer: the answer's size, the exchange's time and
// the time without a byte either way are bounded, and the exchange ends
// with a fault naming the server past any of them.

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace zandrel::remote {

// The most an answer's body may hold. Far above any answer of a Slurm REST
// daemon, the job list of a busy cluster included; an endless answer stops
// here rather than filling the memory of the process (a host desktop app).
inline constexpr std::size_t kLargestAnswerBytes = std::size_t{64} << 20;

// How a request failed before a whole HTTP answer came back.
// Stopped: the client's stop flag was set while it waited.
enum class TransportFault { None, BadAddress, HostNotFound, NotListening, TimedOut, Tls, TooLarge, Broken, Stopped };

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    std::string body;
    // A file of the certificates that an https server's must chain to, in
    // place of the system's (a cluster's own certificate authority); empty:
    // the system's.
    std::string caFile;
};

struct HttpReply {
    TransportFault fault = TransportFault::None;
    std::string faultText;  // libcurl's words for the fault, or ours naming the server
    long status = 0;        // the HTTP status, when an answer came
    std::string body;
};

struct HttpTimeouts {
    long connectSeconds = 10;
    long totalSeconds = 60;  // the whole exchange, however steadily the server sends; 0: no bound
    long idleSeconds = 30;   // with not a byte sent or received; 0: no bound
};

class HttpClient {
public:
    // stop: when given, an exchange ends (within about a second) once it is
    // set, so that a user who stops waiting for a silent server is not kept.
    explicit HttpClient(HttpTimeouts timeouts = {}, const std::atomic<bool>* stop = nullptr);
    HttpReply Send(const HttpRequest& request) const;

private:
    HttpTimeouts timeouts_;
    const std::atomic<bool>* stop_;
};

}  // namespace zandrel::remote
