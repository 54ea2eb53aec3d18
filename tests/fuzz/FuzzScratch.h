#pragma once
// The scratch folder of one fuzzing process, where each input is written as
// the file the engine or the tool reads. Inputs are written thousands of
// times a second, so the folder lies in memory where /dev/shm can be written;
// it is removed when the process exits.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace quarnet::fuzz {

class FuzzScratch {
public:
    explicit FuzzScratch(const std::string& name) {
        const std::filesystem::path base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        root_ = base / ("quarnet-fuzz-" + name + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(root_);
    }
    ~FuzzScratch() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    FuzzScratch(const FuzzScratch&) = delete;
    FuzzScratch& operator=(const FuzzScratch&) = delete;

    const std::filesystem::path& Root() const { return root_; }

    // The bytes as the whole file; an empty span leaves no file at all when
    // `absentWhenEmpty`, so that a missing file is fuzzed too.
    static void Write(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size,
                      bool absentWhenEmpty = false) {
        if (size == 0 && absentWhenEmpty) {
            std::error_code ec;
            std::filesystem::remove(path, ec);
            return;
        }
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) return;
        if (size > 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }

private:
    std::filesystem::path root_;
};

}  // namespace quarnet::fuzz
