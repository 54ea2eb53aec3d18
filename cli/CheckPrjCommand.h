#pragma once
// quarnet check-prj [--builder] FILE...: runs the projection file check over
// each file and prints its boxes and the outcome.

#include <ostream>
#include <string>
#include <vector>

namespace quarnet::cli {

// 0 when every file was accepted, 1 when one was refused, 2 on wrong usage.
int RunCheckPrj(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quarnet::cli
