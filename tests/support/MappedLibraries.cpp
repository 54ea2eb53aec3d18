/*
 * Looks for a library by the start of its file name, in this process's memory map or in a loader
 * trace, with one text search for both.
 */
#include "tests/support/MappedLibraries.h"

#include <fstream>
#include <sstream>

namespace quarnet::testing {
namespace {

// Whether a path in text has a file name that starts with prefix.
bool NamesFileStartingWith(const std::string& text, const std::string& prefix) {
    for (std::size_t at = text.find("/" + prefix); at != std::string::npos; at = text.find("/" + prefix, at + 1)) {
        const std::size_t end = text.find_first_of(" \t\n", at);
        const std::string rest = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        // A further slash means the match was a folder: with prefix "libx", "/libx-dir/a.so" is
        // passed over and "/lib/libx.so.1" is found.
        if (rest.find('/') == std::string::npos) return true;
    }
    return false;
}

}  // namespace

bool MapsLibrary(const std::string& prefix) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return NamesFileStartingWith(text.str(), prefix);
}

bool TraceLoadsLibrary(const std::string& trace, const std::string& prefix) {
    return NamesFileStartingWith(trace, prefix);
}

}  // namespace quarnet::testing
