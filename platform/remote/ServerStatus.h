#pragma once
// The statuses a server job gives back (0: accepted) and what a Slurm REST
// answer means in them: a transport fault, an HTTP status, or a Slurm error
// number from the answer's "errors" (which may come with HTTP 200).

#include "platform/remote/HttpClient.h"

namespace zandrel::remote::status {

inline constexpr int kAccepted = 0;
inline constexpr int kNoAccess = -9;            // the user may not use the server or partition
inline constexpr int kNotRunning = -10;         // nothing answers, or the scheduler is down
inline constexpr int kNotSent = -12;            // the exchange broke off or made no sense
inline constexpr int kNotFound = -13;           // no such server address
inline constexpr int kNoInstance = -15;         // no such partition
inline constexpr int kNoAnswer = -65;           // timed out
inline constexpr int kConnectionRefused = -100; // TLS: the server's certificate or handshake was refused
inline constexpr int kPasswordRefused = -101;   // the token was refused (or none is stored)
inline constexpr int kLoginRefused = -102;      // the user is unknown to the server
inline constexpr int kNoCommands = -140;
inline constexpr int kBadTime = -230;
inline constexpr int kTimePassed = -231;
inline constexpr int kJobRefused = -1100;       // any other refusal of the job by the scheduler
inline constexpr int kQueueFull = -1102;
// Not the server's: the job's folder could not be made or written.
inline constexpr int kJobFolderFailed = -1;
// Not a refusal of the server's: the job to cancel had already ended.
inline constexpr int kJobEnded = -2;
// Not the server's: the user stopped waiting for its answer.
inline constexpr int kStopped = -3;

int OfTransport(TransportFault fault);
// A Slurm error number (slurm_errno.h) as a status.
int OfSlurmError(int code);
// An HTTP answer without Slurm errors; 0 for a 2xx status.
int OfHttpStatus(long httpStatus);

}  // namespace zandrel::remote::status
