#pragma once
// The files of an existing coverage folder, found whatever the case of their
// names, sorted by what they hold, and the precision the coverage is stored in.
// Others may write the folder: it is held open, and its files are opened
// through that handle, never through a link and without blocking; an entry
// that is a link, a FIFO or anything but a regular file or a folder is
// refused, naming it, since it cannot be the coverage's own file.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/base/FileDescriptor.h"
#include "platform/engine/coverage/CoverageTypes.h"
#include "platform/engine/files/FolderHandle.h"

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
    // The folder as it was listed; none in a folder made up by hand.
    std::shared_ptr<const files::FolderHandle> handle;

    // Raises vel::EngineError naming the folder when it is not one or holds
    // none of the files that make a coverage, and naming the entry that is
    // not a regular file.
    static CoverageFolder Find(const std::filesystem::path& folder);

    // Taken, as readers do, from the first of arc.adf, cnt.adf, lab.adf,
    // pal.adf, the tolerances and txt.adf that is there.
    Precision StoredPrecision() const;

    // One of the folder's files (a path above), opened through the folder's
    // handle; raises EngineError naming it when it is not a regular file.
    FileDescriptor Open(const std::filesystem::path& file) const;
};

// Whether a tolerance file is the double-precision one with a header (par.adf),
// from the file or from its first bytes.
bool IsDoubleTolerances(const std::filesystem::path& file);
bool IsDoubleTolerances(const std::vector<std::uint8_t>& bytes);

}  // namespace vel::coverage
