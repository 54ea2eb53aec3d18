/*
 * Finds the name of the unit a coverage's coordinates are in, from the keyword lines of its
 * prj.adf. UnitName lets DatasetOpener decide whether the folder is a coverage, then hands the
 * words that ReadProjectionWords collects to UnitNameOf. No value means there is no coverage to
 * open; an empty string means a coverage whose unit is not known.
 */
#include "platform/objects/CoverageProjection.h"

#include <array>
#include <fstream>
#include <utility>

#include "common/AsciiText.h"
#include "common/FileNameLookup.h"
#include "platform/objects/DatasetOpener.h"

namespace ostrel {
namespace {

struct ProjectionWords {
    std::string projection;
    std::string units;
};

// The keyword lines of prj.adf: "Projection GEOGRAPHIC", "Units DD", ...
ProjectionWords ReadProjectionWords(const std::filesystem::path& file) {
    ProjectionWords words;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string trimmed = quarnet::TrimBlanks(line);
        const auto blank = trimmed.find_first_of(" \t");
        // A keyword without a value is skipped, so it cannot clear a value read earlier. When a
        // keyword occurs twice with values, the last one counts.
        if (blank == std::string::npos) continue;
        const std::string keyword = trimmed.substr(0, blank);
        const std::string value = quarnet::TrimBlanks(trimmed.substr(blank + 1));
        if (quarnet::EqualsIgnoreCase(keyword, "Projection")) words.projection = value;
        if (quarnet::EqualsIgnoreCase(keyword, "Units")) words.units = value;
    }
    return words;
}

std::string UnitNameOf(const ProjectionWords& words) {
    static constexpr std::array<std::pair<const char*, const char*>, 2> angular = {{{"DD", "Degree"}, {"RADIANS", "Radian"}}};
    static constexpr std::array<std::pair<const char*, const char*>, 2> linear = {{{"METERS", "Meter"}, {"FEET", "Foot"}}};
    const bool geographic = quarnet::EqualsIgnoreCase(words.projection, "GEOGRAPHIC");
    // The projection picks the table, so a unit of the other sort gets no name: DD under
    // GEOGRAPHIC gives Degree, but DD under another projection matches nothing.
    for (const auto& [word, name] : geographic ? angular : linear) {
        if (quarnet::EqualsIgnoreCase(words.units, word)) return name;
    }
    return {};
}

}  // namespace

std::optional<std::string> CoverageProjection::UnitName(const std::string& workspace, const std::string& name) {
    try {
        const DatasetName dataset(name, kFeatureDataset, std::make_shared<WorkspaceName>(workspace, kCoverageWorkspaceFactory));
        const OpenedDataset opened = DatasetOpener::Open(dataset);
        if (opened.kind != DatasetKind::Coverage) return std::nullopt;
        const auto file = quarnet::FindEntryIgnoringCase(opened.path, "prj.adf");
        if (!file) return std::string();
        return UnitNameOf(ReadProjectionWords(*file));
    } catch (const ObjectError&) {
        return std::nullopt;
    }
}

}  // namespace ostrel
