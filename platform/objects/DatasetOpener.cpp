/*
 * Tells what kind of dataset a path holds by looking for known file names in it and an info folder
 * beside it. Open joins workspace path and dataset name, requires the result to exist, and asks
 * IsGridFolder, then IsCoverageFolder. Both turn down hidden names first, so Open reports such a
 * folder as Other.
 */
#include "platform/objects/DatasetOpener.h"

#include "common/FileNameLookup.h"

namespace ostrel {

using quarnet::HasFileIgnoringCase;
using quarnet::HasFolderIgnoringCase;

bool DatasetOpener::HasHiddenName(const std::filesystem::path& path) {
    std::error_code ec;
    // Made absolute and normal first, so that "." or "x/.." is judged by the name of the folder it
    // stands for and not by its own dots.
    auto named = std::filesystem::absolute(path, ec).lexically_normal();
    if (ec) return false;
    if (named.filename().empty()) named = named.parent_path();  // a trailing separator
    const std::string name = named.filename().string();
    return !name.empty() && name[0] == '.';
}

bool DatasetOpener::IsGridFolder(const std::filesystem::path& folder) {
    return !HasHiddenName(folder) && HasFileIgnoringCase(folder, "w001001.adf");
}

bool DatasetOpener::IsCoverageFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (HasHiddenName(folder) || !std::filesystem::is_directory(folder, ec)) return false;
    const bool hasTics = HasFileIgnoringCase(folder, "tic.adf") || HasFileIgnoringCase(folder, "dbltic.adf");
    const bool hasBoundary = HasFileIgnoringCase(folder, "bnd.adf") || HasFileIgnoringCase(folder, "dblbnd.adf");
    if (!hasTics || !hasBoundary || IsGridFolder(folder)) return false;
    // The info folder lies beside the dataset, in its parent. A relative path such as "roads" has
    // an empty parent until it is made absolute.
    auto dataset = std::filesystem::absolute(folder, ec).lexically_normal();
    if (dataset.filename().empty()) dataset = dataset.parent_path();  // a trailing separator
    return !ec && HasFolderIgnoringCase(dataset.parent_path(), "info");
}

OpenedDataset DatasetOpener::Open(const DatasetName& name) {
    if (name.DatasetNameText().empty() || !name.Workspace() || name.Workspace()->PathName().empty()) {
        throw ObjectError("The dataset name is empty.");
    }
    const std::filesystem::path path = std::filesystem::path(name.Workspace()->PathName()) / name.DatasetNameText();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) throw ObjectError("Dataset " + path.string() + " does not exist.");
    if (IsGridFolder(path)) return {DatasetKind::Grid, path};
    if (IsCoverageFolder(path)) return {DatasetKind::Coverage, path};
    return {DatasetKind::Other, path};
}

}  // namespace ostrel
