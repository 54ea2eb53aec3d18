/*
 * Reduces an HTTP reply to one SlurmAnswer and takes the job ID out of an accepted one. The
 * evidence is weighed in a fixed order: a transport fault, then a body that is no JSON object,
 * then the first entry of "errors", and last the HTTP status. Words that come from the server or
 * the transport pass through WithoutToken before they become the reason.
 */
#include "platform/remote/SlurmAnswer.h"

#include <limits>

#include "platform/remote/ServerStatus.h"

namespace zandrel::remote {
namespace {

// The number of a Slurm error entry: "error_code" in most answers,
// "error_number" in those of the job queries.
int ErrorNumber(const nlohmann::json& error) {
    // The first key that holds a whole number wins. An entry that is no object contains neither
    // key and gives -1, which OfSlurmError turns into kJobRefused.
    for (const char* key : {"error_code", "error_number"}) {
        if (error.contains(key) && error[key].is_number_integer()) return error[key].get<int>();
    }
    return -1;
}

// Joins what there is: "Invalid partition" and "No such name" become "Invalid partition: No such
// name", and a lone text stands without the colon.
std::string ErrorWords(const nlohmann::json& error) {
    std::string words;
    for (const char* key : {"error", "description"}) {
        if (error.contains(key) && error[key].is_string() && !error[key].get<std::string>().empty()) {
            words += (words.empty() ? "" : ": ") + error[key].get<std::string>();
        }
    }
    return words;
}

// Searched on after each stand-in, which may itself hold a short token.
std::string WithoutToken(std::string text, const std::string& token) {
    static const std::string kShown = "(token)";
    if (token.empty()) return text;
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + kShown.size())) {
        text.replace(at, token.size(), kShown);
    }
    return text;
}

}  // namespace

SlurmAnswer ReadSlurmAnswer(const HttpReply& reply, const std::string& token) {
    SlurmAnswer answer;
    if (reply.fault != TransportFault::None) {
        answer.status = status::OfTransport(reply.fault);
        answer.reason = WithoutToken(reply.faultText, token);
        return answer;
    }
    answer.body = nlohmann::json::parse(reply.body, nullptr, false);
    if (answer.body.is_discarded() || !answer.body.is_object()) {
        answer.body = nlohmann::json();
        answer.status = status::OfHttpStatus(reply.status);
        // A 2xx reply whose body cannot be read must not pass as success: HTTP 200 with an HTML
        // page becomes kNotSent.
        if (answer.status == status::kAccepted) answer.status = status::kNotSent;
        answer.reason = "HTTP " + std::to_string(reply.status) + " without a Slurm answer";
        return answer;
    }
    const auto errors = answer.body.find("errors");
    // Looked at before the HTTP status, so HTTP 200 with error 2000 gives kNoInstance, not
    // kAccepted.
    if (errors != answer.body.end() && errors->is_array() && !errors->empty()) {
        const nlohmann::json& first = errors->front();
        answer.slurmError = ErrorNumber(first);
        answer.status = status::OfSlurmError(answer.slurmError);
        answer.reason = WithoutToken(ErrorWords(first), token);
        return answer;
    }
    answer.status = status::OfHttpStatus(reply.status);
    if (answer.status != status::kAccepted) answer.reason = "HTTP " + std::to_string(reply.status);
    return answer;
}

long SubmittedJobId(const SlurmAnswer& answer) {
    const auto id = answer.body.find("job_id");
    if (answer.status != status::kAccepted || id == answer.body.end() || !id->is_number_integer()) return 0;
    if (id->is_number_unsigned()) {
        const auto value = id->get<std::uint64_t>();
        // The range of long depends on the platform: where it has 32 bits, an ID of 3000000000
        // gives 0 instead of a wrapped number.
        return value <= static_cast<std::uint64_t>(std::numeric_limits<long>::max()) ? static_cast<long>(value) : 0;
    }
    const auto value = id->get<std::int64_t>();
    return value > 0 ? static_cast<long>(value) : 0;
}

}  // namespace zandrel::remote
