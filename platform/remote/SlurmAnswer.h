#pragma once
// What an exchange with Slurm's REST daemon came to: a status of
// ServerStatus.h, the answer's document, the server's (or the transport's)
// words and the first Slurm error number. Read from the HTTP reply alone, so
// that whatever a server sends is read by code that needs no network.

#include <nlohmann/json.hpp>

#include <string>

#include "platform/remote/HttpClient.h"

namespace zandrel::remote {

struct SlurmAnswer {
    int status = 0;       // 0, or one of ServerStatus.h
    nlohmann::json body;  // the answer's document (an object), when there was one
    std::string reason;   // the server's (or the transport's) own words, never the token
    int slurmError = 0;   // the first Slurm error number of the answer, 0 when none
};

// The answer a reply gives; token: the one the request carried, which a
// server that echoes what it was sent must not carry into the reason.
SlurmAnswer ReadSlurmAnswer(const HttpReply& reply, const std::string& token);

// The job ID an accepted submission's answer gives; 0 when it gives none
// that is a job's (a positive whole number).
long SubmittedJobId(const SlurmAnswer& answer);

}  // namespace zandrel::remote
