/*
 * Drives SlurmRestApi against a stub HTTP server and compares the status and reason it gives with
 * a table for each way a call can end. A test sets what the stub answers, builds a SlurmRestApi
 * from address, user and token, makes one call and looks at the SlurmAnswer. The stub also keeps
 * the requests it received, and from these the tests see where the credentials travel and that a
 * call refused locally sends no request. The token is built afresh for each test, because its
 * expiry is measured from the current time.
 */
#include "platform/remote/SlurmRestApi.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <ctime>

#include "platform/remote/ServerStatus.h"
#include "tests/support/StubHttpServer.h"

namespace zandrel::remote {
namespace {

using quarnet::testing::StubBody;
using quarnet::testing::StubHttpServer;

// The encoded length counts the terminating zero that sodium_bin2base64 writes. Going back through
// c_str() drops it; returned as it is, the string would carry a zero byte into the middle of the
// token once the parts are joined with dots.
std::string Base64Url(const std::string& bytes) {
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    return text.c_str();
}

// A token shaped as Slurm issues them, expiring at the time given.
std::string TokenExpiringAt(std::time_t expiry) {
    // Only the expiry varies. The third part is constant and not computed from the other two, so a
    // test can depend on the claims being readable but not on the signature being valid.
    return Base64Url(R"({"alg":"HS256","typ":"JWT"})") + "." +
           Base64Url(R"({"exp":)" + std::to_string(expiry) + R"(,"iat":1700000000,"sun":"ana"})") + ".c2lnbmF0dXJl";
}

// Both arguments are pasted in as raw JSON: errors is the inside of the array, and more must bring
// its own leading comma. SlurmText("", R"(,"job_id":42)") ends in "errors":[],"job_id":42}.
std::string SlurmText(const std::string& errors, const std::string& more = "") {
    return R"({"meta":{"plugin":{"type":"openapi/v0.0.38"}},"errors":[)" + errors + "]" + more + "}";
}

class SlurmRestApiTest : public ::testing::Test {
protected:
    // An hour ahead, so that the local expiry check, which refuses a token 60 seconds past its
    // time, lets the calls through to the stub.
    const std::string token_ = TokenExpiringAt(std::time(nullptr) + 3600);
    StubHttpServer server_;
    HttpClient http_{{2, 5}};
};

// Slurm says no in several ways: errors with HTTP 200, with 500, with 400;
// a bad token is HTTP 500 with error 5005; and what is not slurmrestd at all.
TEST_F(SlurmRestApiTest, EachShapeOfAnAnswerGivesItsStatus) {
    // The Slurm error number decides before the HTTP status does: under HTTP 500, 5005 is a
    // refused password, 2050 a full queue and 2017 a refused job. The number may stand under
    // error_code or error_number, and a description is appended to the error text after a colon.
    // Of two errors, the reason gives the first one's text. Without a Slurm error the HTTP status
    // is what remains, so 503 with "{}" becomes kQueueFull.
    const struct {
        const char* name;
        int httpStatus;
        std::string body;
        int status;
        const char* reason;
    } cases[] = {
        {"accepted", 200, SlurmText("", R"(,"job_id":42,"step_id":"BATCH")"), status::kAccepted, ""},
        {"refused with HTTP 200", 200, SlurmText(R"({"error_code":2000,"error":"Invalid partition name specified"})"),
         status::kNoInstance, "Invalid partition name specified"},
        {"a token slurmctld refused", 500,
         SlurmText(R"({"error_code":5005,"error":"Zero Bytes were transmitted or received"})"),
         status::kPasswordRefused, "Zero Bytes were transmitted or received"},
        {"no environment", 400, SlurmText(R"({"error":"environment must be set","error_code":2127},{"error_code":9001})"),
         status::kJobRefused, "environment must be set"},
        {"a bad begin time", 400, SlurmText(R"({"error_code":2054,"error":"Invalid time specified"})"),
         status::kBadTime, "Invalid time specified"},
        {"a job query's error", 500,
         SlurmText(R"({"description":"Unable to find JobId=9","error_number":2017,"error":"Invalid job id specified"})"),
         status::kJobRefused, "Invalid job id specified: Unable to find JobId=9"},
        {"the queue is full", 500, SlurmText(R"({"error_code":2050,"error":"Job violates accounting/QOS policy"})"),
         status::kQueueFull, "Job violates accounting/QOS policy"},
        {"not slurmrestd at that path", 404, "<html>Not Found</html>", status::kNotFound, "HTTP 404 without a Slurm answer"},
        {"HTTP 200 that is no answer", 200, "hello", status::kNotSent, "HTTP 200 without a Slurm answer"},
        {"an answer without errors but a failing status", 503, "{}", status::kQueueFull, "HTTP 503"},
        {"an echo of the token stays out of the reason", 500,
         SlurmText(R"({"error_code":6000,"error":"bad credential )" + token_ + R"("})"), status::kPasswordRefused,
         "bad credential (token)"},
    };
    for (const auto& c : cases) {
        server_.Answer(c.httpStatus, c.body);
        // The job sent is the same for each row, so a difference in the result comes from the
        // stub's answer alone.
        const SlurmAnswer answer = SlurmRestApi({server_.Url(), "ana", token_}, http_).Submit({{"script", "#!/bin/bash\n"}});
        EXPECT_EQ(answer.status, c.status) << c.name;
        EXPECT_EQ(answer.reason, c.reason) << c.name;
    }
}

// An answer that does not end is none: cut off, with the status of its
// fault and a reason that names the server. Only the bound a case is about
// is near.
TEST_F(SlurmRestApiTest, AnAnswerThatDoesNotEndGivesAReasonNamingTheServer) {
    // With all three timeouts at 600, only the size limit can end the endless body in reasonable
    // time; the stalled one has its third timeout at 1 and ends by that.
    const struct {
        const char* name;
        StubBody body;
        HttpTimeouts timeouts;
        int status;
        std::string reason;
    } cases[] = {
        {"endless", StubBody::Endless, {600, 600, 600}, status::kNotSent,
         "the answer of the server " + server_.Url() + " is too large"},
        {"stalled", StubBody::Stall, {600, 600, 1}, status::kNoAnswer, "the server " + server_.Url() + " took too long"},
    };
    for (const auto& c : cases) {
        server_.AnswerAs(c.body);
        // A client of its own for each row, since the shorter timeouts of http_ could end the
        // endless answer before its size does.
        const HttpClient http(c.timeouts);
        const SlurmAnswer answer = SlurmRestApi({server_.Url(), "ana", token_}, http).Job(42);
        EXPECT_EQ(answer.status, c.status) << c.name;
        // rfind with position 0 matches only at the start, so the reason may go on with further
        // detail after the expected words.
        EXPECT_EQ(answer.reason.rfind(c.reason, 0), 0u) << c.name << ": " << answer.reason;
    }
}

TEST_F(SlurmRestApiTest, TheUserAndTokenGoInTheirHeadersOnly) {
    server_.Answer(200, SlurmText("", R"(,"job_id":42)"));
    const nlohmann::json job = {{"script", "#!/bin/bash\nexec vel run /w/commands.vel\n"}, {"job", {{"name", "t"}}}};
    // The address ends in a slash here, yet the request line checked below starts with "POST
    // /slurm": the slash must not be doubled when the path is added.
    ASSERT_EQ(SlurmRestApi({server_.Url() + "/", "ana", token_}, http_).Submit(job).body["job_id"], 42);
    SlurmRestApi({server_.Url(), "ana", token_}, http_).Cancel(42);
    SlurmRestApi({server_.Url(), "ana", token_}, http_).Job(42);
    const auto received = server_.Received();
    // An assertion rather than an expectation, because the lines below index the three requests.
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].head.rfind("POST /slurm/v0.0.38/job/submit HTTP/1.1\r\n", 0), 0u) << received[0].head;
    EXPECT_EQ(received[1].head.rfind("DELETE /slurm/v0.0.38/job/42 HTTP/1.1\r\n", 0), 0u) << received[1].head;
    EXPECT_EQ(received[2].head.rfind("GET /slurm/v0.0.38/job/42 HTTP/1.1\r\n", 0), 0u) << received[2].head;
    for (const auto& request : received) {
        EXPECT_NE(request.head.find("\r\nX-SLURM-USER-NAME: ana\r\n"), std::string::npos);
        EXPECT_NE(request.head.find("\r\nX-SLURM-USER-TOKEN: " + token_ + "\r\n"), std::string::npos);
        // The header name with its colon and blank is 20 characters long, so the first place the
        // token occurs must be right behind it. A token in the request line or an earlier header
        // would be found sooner.
        EXPECT_EQ(request.head.find(token_), request.head.find("X-SLURM-USER-TOKEN: ") + 20) << "only in its header";
        EXPECT_EQ(request.body.find(token_), std::string::npos);
    }
    // Compared as parsed JSON, so neither key order nor spacing matters.
    EXPECT_EQ(nlohmann::json::parse(received[0].body), job);
}

// The first rows fail at the network or in the address. The last three use the stub's working
// address, so their status can only come from checks made before sending.
TEST_F(SlurmRestApiTest, WhatFailsBeforeAnAnswer) {
    const struct {
        const char* name;
        std::string url, user, token;
        int status;
    } cases[] = {
        {"nothing listens", "http://127.0.0.1:1", "ana", token_, status::kNotRunning},
        {"no such host", "http://no-such-host.invalid:6820", "ana", token_, status::kNotFound},
        {"TLS to a server that speaks plain HTTP", "https://127.0.0.1:" + std::to_string(server_.Port()), "ana", token_,
         status::kConnectionRefused},
        {"not an address", "ftp://cluster:6820", "ana", token_, status::kNotFound},
        {"a blank in the address", "http://cluster :6820", "ana", token_, status::kNotFound},
        {"no user", server_.Url(), "", token_, status::kLoginRefused},
        {"no token", server_.Url(), "ana", "", status::kPasswordRefused},
        {"an expired token", server_.Url(), "ana", TokenExpiringAt(std::time(nullptr) - 60), status::kPasswordRefused},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SlurmRestApi({c.url, c.user, c.token}, http_).Ping().status, c.status) << c.name;
    }
    // The TLS row does open a connection to the stub, so this looks for a readable GET request
    // instead of expecting an empty list.
    for (const auto& request : server_.Received()) {
        EXPECT_EQ(request.head.find("GET /slurm"), std::string::npos) << "the local refusals send nothing";
    }
}

}  // namespace
}  // namespace zandrel::remote
