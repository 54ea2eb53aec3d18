// Measures how long the projection file check takes on large hostile files and
// prints one line per file: the kind of file, its size, the outcome and the time.
//   build/bin/quarnet-bench-prj [MEGABYTES]

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "common/NumberService.h"
#include "projection/KeywordTables.h"
#include "projection/ProjectionFileValidator.h"
#include "projection/ValidationState.h"
#include "tests/support/SilentServices.h"

namespace {

using namespace quarnet;
using namespace quarnet::testing;

std::string RandomPrintable(std::size_t size) {
    std::mt19937 random(1);
    std::string text(size, ' ');
    for (std::size_t i = 0; i < size; ++i) text[i] = (i % 81 == 80) ? '\n' : static_cast<char>(random() % 95 + 32);
    return text;
}

std::string Repeated(const std::string& head, const std::string& unit, std::size_t size) {
    std::string text = head;
    while (text.size() < size) text += unit;
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10;
    const std::size_t size = megabytes << 20;
    const std::string head = "INPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\n";
    const std::pair<const char*, std::string> files[] = {
        {"random printable text", RandomPrintable(size)},
        {"commas only", std::string(size, ',')},
        {"line ends only", std::string(size, '\n')},
        {"unchecked subcommands", Repeated(head, "XSHIFT 0\n", size)},
        {"valid units lines", Repeated(head, "UNITS DD\n", size)},
        {"input parameter lines", Repeated(head + "PARAMETERS\n", "0 0 0\n", size)},
        {"one long line", head + std::string(size, 'x')},
    };
    const KeywordTables tables = KeywordTables::LoadFromResources();
    const NumberService numbers;
    SilentMessageBoxService boxes;
    SilentErrorReporter reporter;
    SilentForm form;
    const std::string path = "/tmp/quarnet-bench-" + std::to_string(::getpid()) + ".prj";
    std::printf("%-24s %8s %9s %10s\n", "file", "MB", "outcome", "ms");
    for (const auto& [kind, text] : files) {
        std::ofstream(path, std::ios::binary) << text;
        ValidationState state;
        ProjectionFileValidator validator(tables, state, boxes, numbers, reporter, form);
        const auto start = std::chrono::steady_clock::now();
        const bool accepted = validator.ValidateProjectionFile(path);
        const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
        std::printf("%-24s %8.1f %9s %10.1f\n", kind, text.size() / 1048576.0, accepted ? "accepted" : "refused",
                    elapsed.count());
    }
    std::remove(path.c_str());
    return 0;
}
