#pragma once
// Files the engine reads from outside: a workspace others can write may hold
// a FIFO, a device or a link where a dataset's file should be. Each is opened
// without blocking (a FIFO never holds the run in open()), optionally without
// following a link, and checked to be a regular file before a byte is read;
// anything else is refused with an EngineError naming the file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/engine/base/FileDescriptor.h"

namespace vel::files {

enum class Links {
    Refused,   // a file of a dataset: a link there is not the dataset's own
    Followed,  // a file the user named, who may name it through a link
};

// Raises EngineError: "cannot open PATH: reason", "PATH is a link, which is
// not followed", "PATH is not a regular file but a FIFO" (or a folder...).
FileDescriptor OpenInputFile(const std::filesystem::path& path, Links links);
// The same, for name inside the open folder; shownAs names it in messages.
FileDescriptor OpenInputFileAt(int folder, const std::string& name, const std::filesystem::path& shownAs, Links links);
// Like OpenInputFile, but a file that does not exist gives no descriptor (-1).
FileDescriptor OpenInputFileIfAny(const std::filesystem::path& path, Links links);
FileDescriptor OpenInputFileAtIfAny(int folder, const std::string& name, const std::filesystem::path& shownAs,
                                    Links links);

// The whole file, refused when it holds more than largest bytes (also when it
// grew past that while read): "PATH is too large: ...".
std::string ReadInputFile(const std::filesystem::path& path, std::size_t largest, Links links);
std::string ReadAll(const FileDescriptor& file, const std::filesystem::path& shownAs, std::size_t largest);

// Reads bytes from offset on until they are full or the file ends: how many
// were read, or -1 with errno set when the system refused.
std::ptrdiff_t ReadFullyAt(int fd, std::uint64_t offset, std::span<std::uint8_t> bytes);

// Checks an open descriptor, as OpenInputFile does once the file is open.
void CheckRegularFile(int fd, const std::filesystem::path& shownAs);

}  // namespace vel::files
