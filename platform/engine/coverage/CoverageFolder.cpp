/*
 * Find lists the folder, lower-cases and sorts the names, and lets Sort put each file into the
 * matching member of a CoverageFolder; what Sort does not recognise goes to the others.
 * StoredPrecision then works from the paths found and opens one file to learn the precision, so it
 * touches the disk on every call that has a file to ask.
 */
#include "platform/engine/coverage/CoverageFolder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>

#include "platform/engine/EngineError.h"
#include "platform/engine/adf/FileHeader.h"
#include "platform/engine/coverage/RecordFileReader.h"

namespace vel::coverage {
namespace {

namespace fs = std::filesystem;

std::string LowerCase(std::string text) {
    // Taken as unsigned char because tolower is undefined for the negative values a plain char can
    // have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The text must be longer than the ending, so a file named just ".pal" is no region with an
    // empty name.
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Cuts at the last dot only: "a.b.pal" gives "a.b".
std::string BaseOf(const std::string& name) { return name.substr(0, name.rfind('.')); }

bool IsIndex(const std::string& name) {
    return name == "arx.adf" || name == "pax.adf" || name == "cnx.adf" || name == "txx.adf" || EndsWith(name, ".pax") ||
           EndsWith(name, ".txx");
}

// Sorts one file of the folder into its place; true when it was one the layout describes.
bool Sort(CoverageFolder& found, const std::string& name, const fs::path& path) {
    // A later file replaces an earlier one in the same place. Find passes names in sorted order,
    // so when both tolerance files are there, tol.adf comes after par.adf and is the one kept.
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

// The first four bytes as a big-endian number, or 0 when the file cannot be opened or is shorter
// than that. IsDoubleTolerances therefore takes such a file for a single-precision one.
std::int32_t FirstWord(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 4> bytes{};
    if (!in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) return 0;
    return static_cast<std::int32_t>(std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
                                     std::uint32_t{bytes[2]} << 8 | bytes[3]);
}

}  // namespace

bool IsDoubleTolerances(const fs::path& file) { return FirstWord(file) == adf::kFixedRecordSignature; }

CoverageFolder CoverageFolder::Find(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw EngineError("the coverage " + folder.string() + " does not exist");
    CoverageFolder found;
    found.folder = folder;
    std::vector<std::pair<std::string, fs::path>> files;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.' || !entry.is_regular_file(ec)) continue;
        files.emplace_back(LowerCase(name), entry.path());
    }
    if (ec) throw EngineError("cannot list the coverage " + folder.string() + ": " + ec.message());
    // The order a directory is listed in is unspecified; sorting makes the result the same on
    // every run. Names that differ only in case are equal here and are ordered by their paths.
    std::sort(files.begin(), files.end());
    for (const auto& [name, path] : files) {
        // Indexes and prj.adf count as recognised though Sort stores them nowhere, which keeps
        // them out of the others.
        if (!Sort(found, name, path)) found.others.emplace_back(name, path);
    }
    // Tolerances, or other files alone, do not make a coverage.
    if (!found.arcs && !found.polygons && !found.centroids && !found.labels && !found.annotation &&
        found.regions.empty() && found.subclasses.empty()) {
        throw EngineError("the coverage " + folder.string() + " holds no arcs, polygons, labels or annotation");
    }
    return found;
}

Precision CoverageFolder::StoredPrecision() const {
    for (const auto& file : {arcs, centroids, labels, polygons}) {
        if (file) return RecordFileReader(*file).FilePrecision();
    }
    if (tolerances) return IsDoubleTolerances(*tolerances) ? Precision::Double : Precision::Single;
    if (annotation) return RecordFileReader(*annotation).FilePrecision();
    // Reached when the folder has only region or subclass files and no tolerances.
    return Precision::Single;
}

}  // namespace vel::coverage
