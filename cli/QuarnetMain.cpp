// quarnet: the command-line front of the tool.
//   quarnet check-prj [--builder] FILE...   check projection files

#include <iostream>
#include <string>
#include <vector>

#include "cli/CheckPrjCommand.h"

namespace {

int Usage() {
    std::cerr << "usage: quarnet check-prj [--builder] FILE...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    try {
        if (command == "check-prj") return quarnet::cli::RunCheckPrj(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "quarnet: " << e.what() << '\n';
        return 2;
    }
    return Usage();
}
