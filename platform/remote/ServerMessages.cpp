/*
 * Turns a job status into the two lines shown to the user, by a lookup in a fixed table. The
 * statuses are those of ServerStatus.h, so a Slurm or HTTP error is first translated there and
 * only the result is looked up here. For example, Slurm error 2054 becomes kBadTime (-230), which
 * gives "The execution time is not valid." and the advice to choose another. A status without an
 * entry gets a general refusal.
 */
#include "platform/remote/ServerMessages.h"

#include <map>

#include "platform/remote/ServerStatus.h"

namespace zandrel::remote {

// First is what happened, second what the user can do or should know. The second may be empty, as
// for kNoAnswer, so a caller that joins the two must allow for that.
std::pair<std::string, std::string> ServerErrorText(int status) {
    using Pair = std::pair<const char*, const char*>;
    // Built once, on the first call, and only read afterwards. It holds pointers to string
    // literals, which live as long as the program; the strings are made when a pair is returned.
    static const std::map<int, Pair> texts = {
        // 26044, 26045
        {status::kQueueFull, {"The server's job queue is full.", "Try again when some of your jobs have finished."}},
        // 26042, 26043
        {status::kJobRefused,
         {"The server refused the job.", "Check the partition's limits and the cluster's log for the reason."}},
        // 26040, 26041
        {status::kTimePassed, {"The execution time is in the past.", "Choose a later time in the scheduling dialog."}},
        // 26038, 26039
        {status::kBadTime,
         {"The execution time is not valid.", "Choose a date and time in the scheduling dialog."}},
        // 26036, 26037
        {status::kNoCommands, {"The job holds no commands.", "Add at least one request and try again."}},
        // 26034, 26035
        {status::kLoginRefused,
         {"The user login was refused by the server.", "Check the user of the connection in the Remote Processing tool."}},
        // 26032, 26033
        {status::kPasswordRefused,
         {"The token was refused by the server.", "Enter a new token for the connection in the Remote Processing tool."}},
        // 26030, 26031
        {status::kConnectionRefused,
         {"The server refused the secure connection.", "Check the server's address and its certificate."}},
        // 26029
        {status::kNoAnswer, {"The server did not answer in time.", ""}},
        // 26027, 26028
        {status::kNoInstance,
         {"The server instance (partition) was not found.", "Check the partition of the connection."}},
        // 26025, 26026
        {status::kNotFound,
         {"The server was not found on the network.", "Check the server name (the address of its REST daemon)."}},
        // 26023, 26024
        {status::kNotSent,
         {"The job could not be sent to the server.", "Check the network connection and try again."}},
        // 26021, 26022
        // Both a refused connection (most often a wrong address) and a scheduler that is down.
        {status::kNotRunning,
         {"Nothing answered at the server's address, or its scheduler is not running.",
          "Check the server address of the connection; if it is right, ask the cluster's administrator to start its "
          "scheduler and REST daemon."}},
        // The user's own doing: the wait for the server's answer was stopped.
        {status::kStopped,
         {"The wait for the server was stopped, and the job is not in the job history.",
          "Had the server already taken it, it ends at once without running anything: its command files were removed."}},
        // Of the Remote Processing tool itself, not of the server.
        {status::kJobEnded,
         {"The job had already ended, so there was nothing to cancel.", "Only a job that waits or runs can be cancelled."}},
        // 26019, 26020
        {status::kNoAccess,
         {"The server does not accept jobs from this user.", "Ask the cluster's administrator for access."}},
    };
    const auto found = texts.find(status);
    // kAccepted has no entry either, so status 0 also ends here: the function does not tell
    // success from an unknown failure. An unlisted Slurm error does not come this far, since
    // OfSlurmError already makes it kJobRefused.
    if (found == texts.end()) return {"The geoprocessing server refused the job.", ""};  // 26046
    return {found->second.first, found->second.second};
}

}  // namespace zandrel::remote
