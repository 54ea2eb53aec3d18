/*
 * Answers --help and --version and reports wrong usage, using the program name and usage text
 * given at construction. Having no status from AnswerStandardOptions means the arguments are left
 * to the caller.
 */
#include "common/ProgramLine.h"

#include <ostream>

namespace quarnet {

const char* ProgramLine::Version() { return QUARNET_VERSION; }

std::optional<int> ProgramLine::AnswerStandardOptions(const std::vector<std::string>& args, std::ostream& out) const {
    // A standard option beside another argument is not answered: {--version, -q} gives none.
    if (args.size() != 1) return std::nullopt;
    if (args[0] == "--help" || args[0] == "-h") {
        out << usage_ << "       " << program_ << " --help | --version\n";
        return 0;
    }
    if (args[0] == "--version") {
        out << program_ << ' ' << Version() << '\n';
        return 0;
    }
    return std::nullopt;
}

int ProgramLine::Usage(std::ostream& err) const {
    err << usage_;
    return kWrongUsage;
}

int ProgramLine::UnknownOption(const std::string& option, std::ostream& err) const {
    err << program_ << ": unknown option " << option << '\n';
    return Usage(err);
}

}  // namespace quarnet
