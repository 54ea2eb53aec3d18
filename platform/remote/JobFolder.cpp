/*
 * Makes a new folder for one job in the constructor and deletes it, with its contents, in the
 * destructor unless Keep was called in between. Failures are not thrown: the constructor leaves
 * path_ empty and puts the words in failure_, so test Made() before using Path().
 */
#include "platform/remote/JobFolder.h"

#include <sodium.h>

#include <cstdio>
#include <ctime>

namespace zandrel::remote {
namespace {

std::string FolderName() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    char random[16];
    std::snprintf(random, sizeof random, "%08x", randombytes_random());
    return std::string("job-") + stamp + "-" + random;
}

}  // namespace

JobFolder::JobFolder(const std::filesystem::path& jobsFolder) {
    std::error_code ec;
    if (jobsFolder.empty() || !jobsFolder.is_absolute()) {
        failure_ = "the jobs folder " + jobsFolder.string() + " is not a full path";
        return;
    }
    std::filesystem::create_directories(jobsFolder, ec);
    if (sodium_init() < 0) {
        failure_ = "the cryptography library cannot start";
        return;
    }
    // When a folder of that name already exists, create_directory returns false without an error,
    // and the next round draws a new random part. A real error ends the loop at once, since
    // another name would not help.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::filesystem::path folder = jobsFolder / FolderName();
        if (std::filesystem::create_directory(folder, ec)) {
            path_ = folder;
            return;
        }
        if (ec) break;
    }
    failure_ = "no job folder can be made in " + jobsFolder.string() + (ec ? ": " + ec.message() : std::string());
}

JobFolder::~JobFolder() {
    if (path_.empty() || kept_) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace zandrel::remote
