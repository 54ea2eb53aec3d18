#pragma once
// A tiny HTTP server on 127.0.0.1 for the tests of an HTTP client: it answers
// every request with the status and body it was given and keeps what it
// received, so that a test can show an answer's shape and read the request.

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quarnet::testing {

struct StubRequest {
    std::string head;  // request line and headers
    std::string body;
};

class StubHttpServer {
public:
    StubHttpServer();
    ~StubHttpServer();
    StubHttpServer(const StubHttpServer&) = delete;
    StubHttpServer& operator=(const StubHttpServer&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int Port() const { return port_; }
    // What the next requests are answered with.
    void Answer(int status, std::string body);
    std::vector<StubRequest> Received() const;

private:
    void Serve();
    void Handle(int connection);

    int listener_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    int status_ = 200;
    std::string body_ = "{}";
    std::vector<StubRequest> received_;
    std::thread thread_;
};

}  // namespace quarnet::testing
