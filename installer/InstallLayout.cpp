/*
 * Looks for the two helper programs in an ordered list of folders, where the first runnable match
 * wins, and brings folders into one absolute form. File system errors count as "not found" or
 * leave the folder as given; they are not thrown.
 */
#include "installer/InstallLayout.h"

#include <unistd.h>

#include "common/TextSplit.h"

namespace quarnet::installer {
namespace {

bool IsRunnableFile(const std::filesystem::path& path) {
    std::error_code ec;
    // Folders usually carry the execute permission too, so access alone would accept a folder of
    // that name.
    return std::filesystem::is_regular_file(path, ec) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::filesystem::path> FindCategoryProgram(const ProductFolders& product, bool binFirst) {
    const std::filesystem::path first = binFirst ? product.Bin() : product.sourceDir;
    const std::filesystem::path second = binFirst ? product.sourceDir : product.Bin();
    for (const auto& folder : {first, second}) {
        if (IsRunnableFile(folder / kCategoryProgram)) return folder / kCategoryProgram;
    }
    return std::nullopt;
}

std::filesystem::path FindRegistrationProgram(const std::string& searchPath, const std::filesystem::path& ownFolder) {
    std::vector<std::filesystem::path> folders;
    for (const auto& entry : SplitAt(searchPath, ":")) {
        // Empty entries, as in "/usr/bin::/opt/bin", are dropped and do not stand for the current
        // folder.
        if (!entry.empty()) folders.emplace_back(entry);
    }
    folders.push_back(ownFolder);
    for (const auto& folder : folders) {
        if (IsRunnableFile(folder / kRegistrationProgram)) return AbsoluteFolder(folder) / kRegistrationProgram;
    }
    return kRegistrationProgram;
}

std::filesystem::path AbsoluteFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec).lexically_normal();
    if (ec) return folder;
    // "dir/" reads as "dir/" + "": drop the empty last part.
    if (!absolute.has_filename() && absolute.has_parent_path() && absolute != absolute.root_path()) {
        absolute = absolute.parent_path();
    }
    return absolute;
}

}  // namespace quarnet::installer
