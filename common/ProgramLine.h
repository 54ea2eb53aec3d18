#pragma once
// The conventions every program of the package keeps on its command line:
// --help prints its usage on stdout and ends with 0; --version prints
// "PROGRAM VERSION" and ends with 0; an option it does not know is named on
// stderr, before the usage, and it ends with 2, as a wrong usage does.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace quarnet {

inline constexpr int kWrongUsage = 2;

class ProgramLine {
public:
    // usage: the lines, each starting "usage: PROGRAM" or "       PROGRAM".
    ProgramLine(std::string program, std::string usage) : program_(std::move(program)), usage_(std::move(usage)) {}

    // The status to end with when the arguments (without the program's
    // name) are "--help" or "--version" alone, answered on out; else none.
    std::optional<int> AnswerStandardOptions(const std::vector<std::string>& args, std::ostream& out) const;
    // The usage on err; gives kWrongUsage.
    int Usage(std::ostream& err) const;
    // "PROGRAM: unknown option OPTION" and the usage on err; gives kWrongUsage.
    int UnknownOption(const std::string& option, std::ostream& err) const;

    // The package's version, as --version prints it.
    static const char* Version();

private:
    std::string program_;
    std::string usage_;
};

}  // namespace quarnet
