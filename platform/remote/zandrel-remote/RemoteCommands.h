#pragma once
// zandrel-remote: the Remote Processing tool of the host family for scripts.
//
//   zandrel-remote add NAME --url URL [--partition P] --user U --token-file F
//   zandrel-remote remove NAME
//   zandrel-remote select NAME
//   zandrel-remote set [--schedule 0|1] [--remote 0|1]
//   zandrel-remote show
//   zandrel-remote jobs
//   zandrel-remote cancel ID
//
// The token is read from a file, never taken from the command line, and
// never printed. Exit status: 0 done; 1 refused (a field, an unknown
// connection, the server's answer; for jobs, a job whose state the server
// did not give; for cancel, a job that had already ended); 2 a usage error.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace zandrel::remote {

class RemoteProcessing;

inline constexpr int kRemoteDone = 0;
inline constexpr int kRemoteRefused = 1;
inline constexpr int kRemoteUsage = 2;

int RunRemoteCommand(const std::vector<std::string>& args, RemoteProcessing& tool, std::ostream& out,
                     std::ostream& err);
// --help and --version, answered before any store is opened.
std::optional<int> AnswerStandardOptions(const std::vector<std::string>& args, std::ostream& out);

}  // namespace zandrel::remote
