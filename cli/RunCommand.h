#pragma once
// quarnet run: the headless front of a run.
//   quarnet run --type Grid|Cover --in PATH --out PATH --prj PATH [--method M]
//               [--cellsize N] [--x N --y N] [--instance ID]
//   quarnet run --script FILE [--instance ID]
// The values go into request rows of the batch grid as the dialog's fields
// would put them, the requests are finished and locked as OK does, and the
// engine bundled with the tool runs them. The exit status is the run result.

#include <ostream>
#include <string>
#include <vector>

namespace quarnet::cli {

int RunRun(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quarnet::cli
