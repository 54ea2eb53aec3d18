#pragma once
// The files of an existing coverage folder, found whatever the case of their
// names, sorted by what they hold, and the precision the coverage is stored in.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/coverage/CoverageTypes.h"

namespace vel::coverage {

struct CoverageFolder {
    using NamedFile = std::pair<std::string, std::filesystem::path>;  // lower-case base name, path

    std::filesystem::path folder;
    std::optional<std::filesystem::path> arcs;        // arc.adf
    std::optional<std::filesystem::path> polygons;    // pal.adf
    std::optional<std::filesystem::path> centroids;   // cnt.adf
    std::optional<std::filesystem::path> labels;      // lab.adf
    std::optional<std::filesystem::path> annotation;  // txt.adf
    std::optional<std::filesystem::path> tolerances;  // tol.adf or par.adf
    std::vector<NamedFile> regions;                   // <region>.pal
    std::vector<NamedFile> subclasses;                // <subclass>.txt
    // Every other plain file except indexes and prj.adf, by its lower-case name:
    // tables' data files and files the layout does not describe.
    std::vector<NamedFile> others;

    // Raises vel::EngineError naming the folder when it is not one or holds
    // none of the files that make a coverage.
    static CoverageFolder Find(const std::filesystem::path& folder);

    // Taken, as readers do, from the first of arc.adf, cnt.adf, lab.adf,
    // pal.adf, the tolerances and txt.adf that is there.
    Precision StoredPrecision() const;
};

// Whether a tolerance file is the double-precision one with a header (par.adf).
bool IsDoubleTolerances(const std::filesystem::path& file);

}  // namespace vel::coverage
