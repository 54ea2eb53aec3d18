#pragma once
// Writes a coverage in the coverage folder layout, in either precision, as
// its records arrive: arcs (arc.adf, arx.adf), polygons (pal.adf, pax.adf and
// region .pal files), centroids (cnt.adf, cnx.adf), label points (lab.adf),
// annotation (txt.adf and subclass .txt files, with their indexes),
// tolerances (tol.adf or par.adf), the data files of its tables, prj.adf and
// files carried over as they are. Each file holds no more than a buffer, so a
// coverage of any size is written in bounded memory. The tic and boundary
// files, which make a folder a coverage, are written last, by Finish.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/base/FileDescriptor.h"
#include "platform/engine/coverage/CoverageRecords.h"
#include "platform/engine/coverage/CoverageTypes.h"
#include "platform/engine/files/FolderHandle.h"

namespace vel::coverage {

class CoverageWriter {
public:
    // Creates folder, which must not exist yet (its parent must). Raises
    // vel::EngineError when it cannot.
    CoverageWriter(const std::filesystem::path& folder, Precision precision);
    // Writes into a new, empty folder already made.
    CoverageWriter(files::FolderHandle folder, Precision precision);
    ~CoverageWriter();
    CoverageWriter(const CoverageWriter&) = delete;
    CoverageWriter& operator=(const CoverageWriter&) = delete;

    Precision OutputPrecision() const;
    const std::filesystem::path& Folder() const;

    // Arcs, polygons, centroids and annotations in number order, 1, 2, ...;
    // region and subclass name the region .pal or subclass .txt file, empty
    // for pal.adf and txt.adf.
    void WriteArc(const ArcRecord& arc);
    void WritePolygon(const PolygonRecord& polygon, const std::string& region = {});
    void WriteCentroid(const CentroidRecord& centroid);
    void WriteLabel(const LabelRecord& label);
    void WriteAnnotation(const AnnotationRecord& annotation, const std::string& subclass = {});
    // tol.adf in single precision, par.adf in double.
    void WriteTolerances(const std::vector<ToleranceRecord>& tolerances);
    // The next record of a table's data file (no header), by its file name.
    void AppendTableRecord(const std::string& fileName, std::span<const std::uint8_t> record);
    // A file of the coverage that no record of the layout describes (log.adf...), copied whole;
    // from must be a regular file, not a link.
    void CopyFile(const std::filesystem::path& from, const std::string& fileName);
    // The same, from a file already open (through its folder's handle); shownAs names it.
    void CopyFile(const FileDescriptor& from, const std::filesystem::path& shownAs, const std::string& fileName);
    void SetProjectionText(std::string prjAdfText);

    // Closes every file, fills in the headers' lengths and writes prj.adf
    // and, last, the tic and boundary data files.
    void Finish();

    // Records written so far to the main file of a kind.
    std::int64_t Arcs() const;
    std::int64_t Polygons() const;  // pal.adf only
    std::int64_t Labels() const;
    std::int64_t Annotations() const;  // every annotation file

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The data file names of the coverage's own tables: bnd.adf and tic.adf in
// single precision, dblbnd.adf and dbltic.adf in double; the other tables'
// files do not depend on it.
std::string BoundsFileName(Precision precision);
std::string TicsFileName(Precision precision);

}  // namespace vel::coverage
