#include "platform/remote/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/StubHttpServer.h"

namespace zandrel::remote {
namespace {

using quarnet::testing::StubBody;
using quarnet::testing::StubHttpServer;

// Far enough that a bound set to it never ends a test's exchange.
constexpr long kFar = 600;

HttpRequest Get(const StubHttpServer& server) {
    HttpRequest request;
    request.url = server.Url() + "/slurm/v0.0.38/jobs";
    return request;
}

// A server whose answer never ends is cut off by one bound or another, each
// fault in words that name the server and say what happened. In each case
// the other bounds lie far away, so only the one the case is about can end
// the exchange.
TEST(HttpClient, AnAnswerThatNeverEndsIsCutOffNamingTheServer) {
    const struct {
        const char* name;
        StubBody body;
        HttpTimeouts timeouts;
        TransportFault fault;
        const char* before;  // the words before the server's address, and after it
        const char* after;
    } cases[] = {
        {"an endless body", StubBody::Endless, {kFar, kFar, kFar}, TransportFault::TooLarge, "the answer of the server ",
         " is too large: it holds more than 67108864 bytes, and no answer of a Slurm REST daemon is that large"},
        {"a body that trickles in, never idle", StubBody::Trickle, {kFar, 1, kFar}, TransportFault::TimedOut, "the server ",
         " took too long: its answer did not end within 1 second"},
        {"a body that stops coming", StubBody::Stall, {kFar, kFar, 1}, TransportFault::TimedOut, "the server ",
         " took too long: not a byte went either way for 1 second"},
    };
    for (const auto& c : cases) {
        StubHttpServer server;
        server.AnswerAs(c.body);
        const HttpReply reply = HttpClient(c.timeouts).Send(Get(server));
        EXPECT_EQ(reply.fault, c.fault) << c.name;
        EXPECT_EQ(reply.faultText, c.before + server.Url() + c.after) << c.name;
        EXPECT_TRUE(reply.body.empty()) << c.name;
    }
}

// An answer of the largest size is read whole; one byte more is refused
// (by its declared length, before its body is read).
TEST(HttpClient, AnAnswerUpToTheLimitIsReadWhole) {
    StubHttpServer server;
    std::string largest(kLargestAnswerBytes, ' ');
    largest.front() = '{';
    largest.back() = '}';
    server.Answer(200, largest);
    const HttpReply whole = HttpClient({kFar, kFar, kFar}).Send(Get(server));
    EXPECT_EQ(whole.fault, TransportFault::None) << whole.faultText;
    EXPECT_EQ(whole.body.size(), kLargestAnswerBytes);
    EXPECT_EQ(whole.status, 200);

    server.Answer(200, largest + " ");
    const HttpReply over = HttpClient({kFar, kFar, kFar}).Send(Get(server));
    EXPECT_EQ(over.fault, TransportFault::TooLarge);
    EXPECT_EQ(over.faultText.rfind("the answer of the server " + server.Url() + " is too large", 0), 0u)
        << over.faultText;
}

// A user who stops waiting for a server that took the request and says
// nothing is let go, however far the bounds lie; a flag set before the
// request keeps it from being sent at all.
TEST(HttpClient, AStopFlagEndsTheWaitForASilentServer) {
    StubHttpServer server;
    server.AnswerAs(StubBody::Silent);
    std::atomic<bool> stop{false};
    std::thread user([&] {
        while (server.Received().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        stop = true;
    });
    const HttpReply stopped = HttpClient({kFar, kFar, kFar}, &stop).Send(Get(server));
    user.join();
    EXPECT_EQ(stopped.fault, TransportFault::Stopped);
    EXPECT_EQ(stopped.faultText, "the wait for the server " + server.Url() + " was stopped");

    const HttpReply unsent = HttpClient({kFar, kFar, kFar}, &stop).Send(Get(server));
    EXPECT_EQ(unsent.fault, TransportFault::Stopped);
    EXPECT_EQ(server.Received().size(), 1u) << "nothing more was sent";
}

}  // namespace
}  // namespace zandrel::remote
