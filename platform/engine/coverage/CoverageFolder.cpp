/*
 * Lists a coverage folder once, sorts its plain files by lower-cased name and opens them later
 * through the folder handle. Find drives this: IsPlainFile skips folders and has links and special
 * files refused, Sort puts each known name into its field, and the remaining names go to others.
 * StoredPrecision opens one of the files found and judges by its header, or by the first four
 * bytes for a tolerance file. Open works through the handle that Find sets and falls back to the
 * path when there is none.
 */
#include "platform/engine/coverage/CoverageFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "common/AsciiCase.h"
#include "platform/engine/adf/FileHeader.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/coverage/RecordFileReader.h"
#include "platform/engine/files/FolderHandle.h"
#include "platform/engine/files/InputFile.h"

namespace vel::coverage {
namespace {

namespace fs = std::filesystem;

// The text must be longer than the ending, so a bare ".pal" names no region.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string BaseOf(const std::string& name) { return name.substr(0, name.rfind('.')); }

bool IsIndex(const std::string& name) {
    return name == "arx.adf" || name == "pax.adf" || name == "cnx.adf" || name == "txx.adf" || EndsWith(name, ".pax") ||
           EndsWith(name, ".txx");
}

// Sorts one file of the folder into its place; true when it was one the layout describes.
bool Sort(CoverageFolder& found, const std::string& name, const fs::path& path) {
    // Names arrive lower-cased and in sorted order, and a later file replaces an earlier one: with
    // both par.adf and tol.adf there, tol.adf is kept.
    if (name == "arc.adf") found.arcs = path;
    else if (name == "pal.adf") found.polygons = path;
    else if (name == "cnt.adf") found.centroids = path;
    else if (name == "lab.adf") found.labels = path;
    else if (name == "txt.adf") found.annotation = path;
    else if (name == "tol.adf" || name == "par.adf") found.tolerances = path;
    else if (EndsWith(name, ".pal")) found.regions.emplace_back(BaseOf(name), path);
    else if (EndsWith(name, ".txt")) found.subclasses.emplace_back(BaseOf(name), path);
    else return IsIndex(name) || name == "prj.adf";
    return true;
}

std::int32_t FirstWord(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 4) return 0;
    // Big-endian whatever the machine: bytes 0, 0, 1, 2 give 258. The shifts are unsigned, so a
    // first byte of 128 or more does not overflow a signed int.
    return static_cast<std::int32_t>(std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
                                     std::uint32_t{bytes[2]} << 8 | bytes[3]);
}

std::vector<std::uint8_t> FirstBytes(const FileDescriptor& file) {
    std::vector<std::uint8_t> bytes(4);
    const ssize_t got = ::pread(file.Get(), bytes.data(), bytes.size(), 0);
    // A failed read and an empty file both leave no bytes, which FirstWord reads as 0.
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

// Whether the entry is one of the coverage's files; a folder is not, and
// anything but a regular file is refused by opening it as one.
bool IsPlainFile(int folder, const std::string& name, const fs::path& path) {
    struct stat status {};
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return false;  // gone meanwhile
    if (S_ISDIR(status.st_mode)) return false;
    // A link shows up here as itself and is opened only to be refused with its name.
    if (!S_ISREG(status.st_mode)) files::OpenInputFileAt(folder, name, path, files::Links::Refused);
    return true;
}

}  // namespace

bool IsDoubleTolerances(const std::vector<std::uint8_t>& bytes) { return FirstWord(bytes) == adf::kFixedRecordSignature; }

bool IsDoubleTolerances(const fs::path& file) {
    return IsDoubleTolerances(FirstBytes(files::OpenInputFile(file, files::Links::Refused)));
}

CoverageFolder CoverageFolder::Find(const fs::path& folder) {
    std::error_code ec;
    // The user named it: a link there is theirs.
    if (!fs::is_directory(folder, ec)) throw EngineError("the coverage " + folder.string() + " does not exist");
    CoverageFolder found;
    found.folder = folder;
    found.handle = std::make_shared<const files::FolderHandle>(files::FolderHandle::Open(folder));
    std::vector<std::pair<std::string, fs::path>> files;
    for (const std::string& name : found.handle->Names()) {
        if (name.empty() || name[0] == '.' || !IsPlainFile(found.handle->Fd(), name, folder / name)) continue;
        files.emplace_back(AsciiLower(name), folder / name);
    }
    // Makes the outcome independent of the listing order. ARC.ADF sorts before arc.adf, so where
    // both exist the lower-case file is the one kept.
    std::sort(files.begin(), files.end());
    for (const auto& [name, path] : files) {
        if (!Sort(found, name, path)) found.others.emplace_back(name, path);
    }
    if (!found.arcs && !found.polygons && !found.centroids && !found.labels && !found.annotation &&
        found.regions.empty() && found.subclasses.empty()) {
        throw EngineError("the coverage " + folder.string() + " holds no arcs, polygons, labels or annotation");
    }
    return found;
}

FileDescriptor CoverageFolder::Open(const fs::path& file) const {
    if (!handle) return files::OpenInputFile(file, files::Links::Refused);
    // Only the last part of the path is looked up in the held folder, so the path must be one of
    // this folder's.
    return files::OpenInputFileAt(handle->Fd(), file.filename().string(), file, files::Links::Refused);
}

Precision CoverageFolder::StoredPrecision() const {
    for (const auto& file : {arcs, centroids, labels, polygons}) {
        if (file) return RecordFileReader(Open(*file), *file).FilePrecision();
    }
    if (tolerances) return IsDoubleTolerances(FirstBytes(Open(*tolerances))) ? Precision::Double : Precision::Single;
    if (annotation) return RecordFileReader(Open(*annotation), *annotation).FilePrecision();
    return Precision::Single;
}

}  // namespace vel::coverage
