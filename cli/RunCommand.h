#pragma once
// quarnet run: the headless front of a run.
//   quarnet run --type Grid|Cover --in PATH --out PATH --prj PATH [--method M]
//               [--cellsize N] [--x N --y N] [--instance ID] [-q]
//   quarnet run --script FILE [--instance ID] [-q]
// The values go into request rows of the batch grid as the dialog's fields
// would put them, the requests are finished and locked as OK does, and the
// engine bundled with the tool runs them. The exit status is the run result.
// The progress window's messages go to err and, when out is a terminal, each
// request's progress to out as GDAL's programs show it; -q leaves both out.

#include <ostream>
#include <string>
#include <vector>

namespace quarnet::cli {

int RunRun(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool outIsTerminal);

}  // namespace quarnet::cli
