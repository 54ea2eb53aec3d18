#pragma once
// The regional datum solutions of GDAL's gt_datum.csv: each a spheroid (from
// gt_ellips.csv) and a three-parameter shift to WGS84.

#include <map>
#include <string>
#include <vector>

namespace vel::prj {

struct DatumShift {
    std::string code;  // "ADI-M"
    std::string name;  // "ADINDAN, Mean"
    std::string ellipsoidName;
    double semiMajor = 0;
    double inverseFlattening = 0;
    double dx = 0, dy = 0, dz = 0;  // metres, to WGS84
};

class DatumShiftTable {
public:
    // The table of the GDAL data files, read once.
    static const DatumShiftTable& Installed();
    // Reads the two files' lines; rows that cannot be read are left out.
    DatumShiftTable(const std::vector<std::string>& datumLines, const std::vector<std::string>& ellipsoidLines);

    // The row of that code, or nullptr.
    const DatumShift* Find(const std::string& code) const;

private:
    std::map<std::string, DatumShift> shifts_;
};

}  // namespace vel::prj
