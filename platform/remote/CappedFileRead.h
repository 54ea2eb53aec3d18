#pragma once
// Reads a file of a job's folder, which a node wrote and which may be huge
// (the log of a large batch) or, in a folder others can write, not a file at
// all: it is opened without blocking and without following a link, checked
// to be a regular file, and read only up to a limit.

#include <cstddef>
#include <filesystem>
#include <string>

namespace zandrel::remote {

struct CappedFileText {
    bool found = false;   // a regular file is there and was read
    bool cut = false;     // it holds more than the limit: text is its first limit bytes
    std::string text;
    std::string refusal;  // why it was not read ("... is a link, which is not followed"); empty when found or absent
};

CappedFileText ReadCappedFile(const std::filesystem::path& file, std::size_t limit);

}  // namespace zandrel::remote
