#pragma once
// HTTP for the remote components, on libcurl: one request at a time, TLS
// peers and host names always checked (against the system's certificate
// authorities or a request's own), no redirects followed, nothing logged.
// Headers may carry secrets, so no error text ever holds one.

#include <string>
#include <vector>

namespace zandrel::remote {

// How a request failed before an HTTP answer came back.
enum class TransportFault { None, BadAddress, HostNotFound, NotListening, TimedOut, Tls, Broken };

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
    std::string faultText;  // libcurl's words for the fault
    long status = 0;        // the HTTP status, when an answer came
    std::string body;
};

struct HttpTimeouts {
    long connectSeconds = 10;
    long totalSeconds = 60;
};

class HttpClient {
public:
    explicit HttpClient(HttpTimeouts timeouts = {});
    HttpReply Send(const HttpRequest& request) const;

private:
    HttpTimeouts timeouts_;
};

}  // namespace zandrel::remote
