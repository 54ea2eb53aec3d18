// Fuzzes the reading of what Slurm's REST daemon answers: each input is an
// HTTP reply (an optional first line "NNN" gives its status, 200 otherwise;
// the rest is its body), read as an answer and then as each answer the
// remote components look into: a job submission's job ID, a job query's
// state (a job, a job array, a job list), a partition's nodes, and the
// message of the answer's status. The token of the request never reaches a
// reason: a reason that holds it is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/remote/JobState.h"
#include "platform/remote/PartitionNodes.h"
#include "platform/remote/ServerMessages.h"
#include "platform/remote/SlurmAnswer.h"

namespace {

using namespace zandrel::remote;

constexpr const char* kToken = "eyJhbGciOiJIUzI1NiJ9.eyJleHAiOjQxMDI0NDQ4MDB9.c2lnbmF0dXJl";

HttpReply ReplyOf(std::string_view input) {
    HttpReply reply;
    reply.status = 200;
    const bool statusLine = input.size() >= 4 && input[3] == '\n' &&
                            input.substr(0, 3).find_first_not_of("0123456789") == std::string_view::npos;
    if (statusLine) {
        reply.status = std::stol(std::string(input.substr(0, 3)));
        input.remove_prefix(4);
    }
    reply.body = std::string(input);
    return reply;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SlurmAnswer answer =
        ReadSlurmAnswer(ReplyOf(std::string_view(reinterpret_cast<const char*>(data), size)), kToken);
    if (answer.reason.find(kToken) != std::string::npos) std::abort();
    ServerErrorText(answer.status);
    SubmittedJobId(answer);
    JobStateOf(answer.body);
    PartitionNodes(answer.body, "");
    PartitionNodes(answer.body, "batch");
    return 0;
}
