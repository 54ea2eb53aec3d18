/*
 * Answers yes-or-no questions about a path, asking the object library about grids and coverages
 * and the file system about the rest. Failures end as false, through a catch or an error code that
 * is not looked at further.
 */
#include "datasets/DatasetFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include "common/AsciiText.h"
#include "datasets/PathHelpers.h"
#include "platform/objects/DatasetOpener.h"

namespace quarnet {

bool IsGrid(const std::string& path) {
    try {
        return !path.empty() && ostrel::DatasetOpener::IsGridFolder(path);
    } catch (...) {
        return false;
    }
}

bool IsCoverage(const std::string& path) {
    try {
        // The parent folder serves as the workspace and the last part as the dataset name:
        // "/data/roads" is opened as "roads" in "/data".
        const auto workspace =
            std::make_shared<ostrel::WorkspaceName>(GetParentFolder(path), ostrel::kCoverageWorkspaceFactory);
        const ostrel::DatasetName coverage(GetLastPathPart(path), ostrel::kFeatureDataset, workspace);
        return ostrel::DatasetOpener::Open(coverage).kind == ostrel::DatasetKind::Coverage;
    } catch (...) {
        return false;
    }
}

bool IsExistingFile(const std::string& path, const std::string& extension) {
    try {
        std::error_code ec;
        if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
        if (extension.empty()) return true;
        // The length test keeps the start of substr from wrapping below zero. With "txt" the tail
        // must be ".txt"; an extension of another length never matches.
        return path.size() >= 4 && EqualsIgnoreCase(std::string_view(path).substr(path.size() - 4), "." + extension);
    } catch (...) {
        return false;
    }
}

bool IsExistingFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

bool IsReadOnly(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return false;
    // Asked before access(), which lets the superuser write whatever the permission bits say.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::access(path.c_str(), W_OK) != 0;
}

}  // namespace quarnet
