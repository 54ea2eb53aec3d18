#include "platform/remote/SlurmAnswer.h"

#include <gtest/gtest.h>

#include "platform/remote/ServerStatus.h"

namespace zandrel::remote {
namespace {

HttpReply Reply(long status, std::string body) {
    HttpReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

// A token short enough to appear in its own stand-in, "(token)", is still
// replaced once wherever the server's words hold it.
TEST(SlurmAnswer, AShortTokenIsKeptOutOfTheReasonToo) {
    const SlurmAnswer answer =
        ReadSlurmAnswer(Reply(500, R"({"errors":[{"error_code":6000,"error":"token ok refused: ok"}]})"), "ok");
    EXPECT_EQ(answer.status, status::kPasswordRefused);
    EXPECT_EQ(answer.reason, "t(token)en (token) refused: (token)");
}

// Only a positive whole number that fits is a job's ID.
TEST(SlurmAnswer, ASubmissionGivesAJobIdOnlyWhenItIsOne) {
    const struct {
        const char* body;
        long id;
    } cases[] = {
        {R"({"job_id":42,"step_id":"BATCH"})", 42},
        {R"({"job_id":9223372036854775807})", 9223372036854775807L},
        {R"({"job_id":9223372036854775808})", 0},
        {R"({"job_id":18446744073709551615})", 0},
        {R"({"job_id":-1})", 0},
        {R"({"job_id":0})", 0},
        {R"({"job_id":"42"})", 0},
        {R"({"job_id":42.5})", 0},
        {R"({"step_id":"BATCH"})", 0},
        {R"({"job_id":42,"errors":[{"error_code":2000}]})", 0},
        {R"([{"job_id":42}])", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(SubmittedJobId(ReadSlurmAnswer(Reply(200, c.body), "t")), c.id) << c.body;
}

}  // namespace
}  // namespace zandrel::remote
