#pragma once
// quarnet check-input PATH, check-file PATH [--ext EXT], check-output PATH
// [--mode 1|2]: runs the dialog's validator of that entry on a field holding
// PATH (or, with --batch, on a grid cell), prints its box and the outcome.
// --instance ID takes the remembered folders of that host instance; without
// it the check runs as a fresh instance that has none and keeps none.

#include <ostream>
#include <string>
#include <vector>

namespace quarnet::cli {

enum class EntryKind { Input, File, Output };

// 0 when the entry was accepted, 1 when refused, 2 on wrong usage.
int RunCheckEntry(EntryKind kind, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quarnet::cli
