#pragma once
// The datum codes a DATUM line may name, and what each stands for: a datum
// PROJ knows by its EPSG geographic system, a datum defined by its spheroid
// and shift to WGS84 in GDAL's gt_datum.csv, no datum at all, or a code the
// engine cannot express.

#include <span>
#include <string>

namespace vel::prj {

enum class DatumKind {
    Epsg,     // epsg: the EPSG code of the datum's geographic system
    Shift,    // shiftCode: the row of gt_datum.csv ("ADI-M" for ADI_M)
    NoDatum,  // NONE: the spheroid alone
    Refused,  // reason says why
};

struct DatumCode {
    std::string code;  // as written in a projection file
    DatumKind kind;
    int epsg = 0;
    std::string shiftCode{};
    std::string reason{};
};

// The datum codes of projection files, in the order help texts list them.
std::span<const std::string> ProjectionFileDatumCodes();
// What a code (any case) stands for; codes outside the list are Refused,
// except the few names prj.adf files also use (GDA94, ED50).
DatumCode LookUpDatum(const std::string& code);

}  // namespace vel::prj
