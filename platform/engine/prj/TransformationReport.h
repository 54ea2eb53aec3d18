#pragma once
// Which datum transformation PROJ uses between the input and the output
// system of a run, and how accurate PROJ says it is. PROJ's operation factory
// is asked as GDAL's coordinate transformation asks it for the warp: the
// input's extent as the area of interest, operations whose grids are missing
// left out, and the first operation that can be set up is the one used.
// Asked again with grids left out of account, it tells of a more accurate
// transformation whose grid is not installed here.

#include <optional>
#include <string>
#include <vector>

class GDALDataset;

namespace vel {
class MessageList;
}

namespace vel::prj {

class ProjContext;

// Degrees of longitude and latitude.
struct GeographicArea {
    double west = 0;
    double south = 0;
    double east = 0;
    double north = 0;
};

// A coordinate operation as the report names it.
struct OperationSummary {
    std::string name;      // its transformation steps, conversions left out
    double accuracy = -1;  // metres; below 0 when PROJ states none
    bool ballpark = false;
    std::vector<std::string> missingGrids;  // the grids it needs that are not installed
};

class TransformationReport {
public:
    // The systems as the warp is given them, as WKT; the area when known.
    TransformationReport(const std::string& sourceWkt, const std::string& targetWkt,
                         const std::optional<GeographicArea>& area);

    // The report for these systems and area, kept from an earlier request
    // when there was one: PROJ's answer depends on them alone.
    static TransformationReport Kept(const std::string& sourceWkt, const std::string& targetWkt,
                                     const std::optional<GeographicArea>& area);

    // The extent of the grid in degrees of its own geographic system, the area
    // of interest GDAL's warp gives PROJ; nothing when it cannot be computed.
    static std::optional<GeographicArea> AreaOf(GDALDataset& grid, const std::string& wkt);

    // One line naming the transformation and its stated accuracy (or that
    // there is no datum transformation, or why nothing can be said), and a
    // warning line when a more accurate one lacks its grid.
    void AddTo(MessageList& out) const;

private:
    void Find(const ProjContext& context, const std::string& sourceWkt, const std::string& targetWkt,
              const std::optional<GeographicArea>& area);
    std::string UsedLine() const;

    std::string failure_;  // why PROJ could not be asked; empty when it answered
    std::vector<std::string> projErrors_;  // what PROJ reported while it answered
    bool hasArea_ = false;
    bool sameDatum_ = false;
    std::optional<OperationSummary> used_;
    std::optional<OperationSummary> better_;
};

}  // namespace vel::prj
