#pragma once
// A tiny HTTP server on 127.0.0.1 for the tests of an HTTP client: it answers
// every request with the status and body it was given and keeps what it
// received, so that a test can show an answer's shape and read the request.
// It can also play a hostile server whose answer never ends.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quarnet::testing {

// How the body of an answer goes out after its head.
enum class StubBody {
    Whole,    // the body given, with its length
    Endless,  // no length, and bytes without end as fast as the client takes them
    Trickle,  // no length, and a byte now and then without end: never idle, never done
    Stall,    // a length, one byte, and then nothing until the client gives up
    Silent,   // the request is read and nothing at all is sent back
};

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
    // The next requests are answered with the status and a body of that
    // kind (Whole: the body last given).
    void AnswerAs(StubBody kind, int status = 200);
    std::vector<StubRequest> Received() const;

private:
    void Serve();
    void Handle(int connection);
    void SendBody(int connection, StubBody kind);

    int listener_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    int status_ = 200;
    std::string body_ = "{}";
    StubBody kind_ = StubBody::Whole;
    std::atomic<bool> stopping_{false};
    std::vector<StubRequest> received_;
    std::thread thread_;
};

}  // namespace quarnet::testing
