/*
 * Serves HTTP on the loopback address from one background thread, which reads one request per
 * connection, records it and answers it before accepting the next. Tests choose the answer from
 * their own thread; a mutex guards that choice and the recorded requests, while an atomic flag
 * tells the unending answers to stop. Handle builds the head under the lock and sends after
 * releasing it, so a slow client does not block the test's calls.
 */
#include "tests/support/StubHttpServer.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace quarnet::testing {
namespace {

// A head with neither spelling counts as having no body. For "Content-Length: 12" the number is
// read from just after the space, and stoul stops at the carriage return behind it.
std::size_t ContentLength(const std::string& head) {
    for (const char* name : {"Content-Length: ", "content-length: "}) {
        const auto at = head.find(name);
        if (at != std::string::npos) return std::stoul(head.substr(at + std::string(name).size()));
    }
    return 0;
}

// False once the client is gone: a closed connection is no signal to the tests.
bool SendAll(int connection, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Until the client closes the connection (or the server stops).
void WaitForClose(int connection, const std::atomic<bool>& stopping) {
    char byte = 0;
    pollfd waiting{connection, POLLIN, 0};
    while (!stopping) {
        // The limit of 100 ms on each poll lets the loop notice the stop flag while the client is
        // quiet. Bytes the client still sends are read and dropped.
        if (::poll(&waiting, 1, 100) > 0 && ::recv(connection, &byte, 1, 0) <= 0) return;
    }
}

}  // namespace

StubHttpServer::StubHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so bind picks a free one and getsockname writes it back into address for
    // port_.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        throw std::runtime_error("the stub server cannot listen");
    }
    port_ = ntohs(address.sin_port);
    // Started last, when the listener is ready; clients that connect before the first accept wait
    // in its queue.
    thread_ = std::thread([this] { Serve(); });
}

StubHttpServer::~StubHttpServer() {
    // The flag is set first, so that the unending answers can leave their loops before the join
    // waits for the thread.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
}

void StubHttpServer::Answer(int status, std::string body) {
    std::lock_guard<std::mutex> lock(mutex_);
    status_ = status;
    body_ = std::move(body);
    // Back to Whole, so that the new body is really sent even after an earlier AnswerAs.
    kind_ = StubBody::Whole;
}

void StubHttpServer::AnswerAs(StubBody kind, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    status_ = status;
    kind_ = kind;
}

std::vector<StubRequest> StubHttpServer::Received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

void StubHttpServer::Serve() {
    for (;;) {
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) return;
        Handle(connection);
        ::close(connection);
    }
}

void StubHttpServer::Handle(int connection) {
    std::string data;
    char chunk[4096];
    std::size_t headEnd = std::string::npos;
    while (headEnd == std::string::npos) {
        const ssize_t n = ::read(connection, chunk, sizeof chunk);
        if (n <= 0) return;
        data.append(chunk, static_cast<std::size_t>(n));
        // A TLS handshake gets plain HTTP at once, as from a server without TLS.
        if (data[0] == 0x16) {
            const std::string plain = "HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n";
            [[maybe_unused]] const ssize_t written = ::write(connection, plain.data(), plain.size());
            return;
        }
        headEnd = data.find("\r\n\r\n");
    }
    // A read may already have brought part of the body. What follows the four bytes of the blank
    // line is kept, and the loop below reads only the rest.
    StubRequest request{data.substr(0, headEnd), data.substr(headEnd + 4)};
    const std::size_t length = ContentLength(request.head);
    while (request.body.size() < length) {
        const ssize_t n = ::read(connection, chunk, sizeof chunk);
        if (n <= 0) break;
        request.body.append(chunk, static_cast<std::size_t>(n));
    }
    std::string answer;
    StubBody kind = StubBody::Whole;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before anything is sent, so a test that has its answer also finds the request
        // in Received.
        received_.push_back(request);
        kind = kind_;
        // Stall declares 1000 bytes while SendBody sends one, which leaves the client waiting for
        // 999 more. The empty string omits the header, so the body lasts until the connection
        // closes.
        const std::string declared = kind == StubBody::Whole  ? std::to_string(body_.size())
                                     : kind == StubBody::Stall ? "1000"
                                                               : "";
        answer = "HTTP/1.1 " + std::to_string(status_) + " Stub\r\nContent-Type: application/json\r\n" +
                 (declared.empty() ? "" : "Content-Length: " + declared + "\r\n") + "Connection: close\r\n\r\n" +
                 (kind == StubBody::Whole ? body_ : "");
    }
    if (kind == StubBody::Silent) {
        WaitForClose(connection, stopping_);
        return;
    }
    if (SendAll(connection, answer)) SendBody(connection, kind);
}

void StubHttpServer::SendBody(int connection, StubBody kind) {
    switch (kind) {
        // Nothing is left to send here: a whole body went out with the head, and Handle returns
        // before this call for Silent.
        case StubBody::Whole:
        case StubBody::Silent: return;
        case StubBody::Endless: {
            // Spaces after the opened array keep the JSON well formed so far but never complete.
            const std::string jobs(64 * 1024, ' ');
            if (!SendAll(connection, "{\"jobs\":[")) return;
            while (!stopping_ && SendAll(connection, jobs)) {
            }
            return;
        }
        case StubBody::Trickle:
            while (!stopping_ && SendAll(connection, " ")) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return;
        case StubBody::Stall:
            if (SendAll(connection, "{")) WaitForClose(connection, stopping_);
            return;
    }
}

}  // namespace quarnet::testing
