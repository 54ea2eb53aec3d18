/*
 * Joins two GDAL data files into a map from datum code to spheroid and shift. The ellipsoids are
 * read first, because each datum row names its ellipsoid by code and the finished entry copies
 * that ellipsoid's name and size. Rows that are short, unreadable or not purely three-parameter
 * are passed over, so for Find they are the same as rows that do not exist.
 */
#include "platform/engine/prj/DatumShiftTable.h"

#include <optional>
#include <vector>

#include "platform/engine/prj/GdalDataFiles.h"
#include "platform/engine/prj/SectionText.h"

namespace vel::prj {
namespace {

struct Ellipsoid {
    std::string name;
    double semiMajor;
    double inverseFlattening;
};

// NAME,CODE,A,B,RF: some names hold an unquoted comma, so the fields are
// counted from the end of the line. The inverse flattening is used rather
// than the semi-minor axis, which the file rounds to the millimetre.
std::map<std::string, Ellipsoid> ReadEllipsoids(const std::vector<std::string>& lines) {
    std::map<std::string, Ellipsoid> ellipsoids;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = SplitCsvLine(lines[i]);
        if (fields.size() < 5) continue;
        const std::size_t n = fields.size();
        // Counted from the end, RF is n-1, A is n-3 and the code n-4. A name with one comma makes
        // six fields instead of five; the loop below joins fields 0 and 1 again, and the code is
        // still found, at index 2.
        const std::optional<double> a = ParseNumber(Trim(fields[n - 3]));
        const std::optional<double> rf = ParseNumber(Trim(fields[n - 1]));
        if (!a || !rf) continue;
        std::string name;
        for (std::size_t f = 0; f + 4 < n; ++f) name += (f ? "," : "") + fields[f];
        // A repeated ellipsoid code replaces the earlier one, whereas among the datum rows the
        // first one stays.
        ellipsoids[Trim(fields[n - 4])] = {Trim(name), *a, *rf};
    }
    return ellipsoids;
}

// CODE,NAME,ELLIPSOID,DELTAX,SIGMAX,DELTAY,SIGMAY,DELTAZ,SIGMAZ,...,ROTX,ROTY,ROTZ,SCALE
std::optional<DatumShift> ReadShift(const std::vector<std::string>& fields,
                                    const std::map<std::string, Ellipsoid>& ellipsoids) {
    if (fields.size() < 9) return std::nullopt;
    const auto ellipsoid = ellipsoids.find(Trim(fields[2]));
    // The shifts are in every other column, since each is followed by its sigma.
    const std::optional<double> dx = ParseNumber(Trim(fields[3]));
    const std::optional<double> dy = ParseNumber(Trim(fields[5]));
    const std::optional<double> dz = ParseNumber(Trim(fields[7]));
    if (ellipsoid == ellipsoids.end() || !dx || !dy || !dz) return std::nullopt;
    // Rows with rotations are seven-parameter solutions whose convention the
    // file does not state: leave them out rather than guess.
    for (std::size_t f = 13; f < fields.size(); ++f) {
        if (!Trim(fields[f]).empty()) return std::nullopt;
    }
    return DatumShift{Trim(fields[0]), Trim(fields[1]), ellipsoid->second.name, ellipsoid->second.semiMajor,
                      ellipsoid->second.inverseFlattening, *dx, *dy, *dz};
}

}  // namespace

const DatumShiftTable& DatumShiftTable::Installed() {
    // Built at the first call, under the language's guarantee that only one thread does so, and
    // kept for the rest of the process. That includes the empty table made when either file is not
    // found.
    static const DatumShiftTable table = [] {
        const auto datums = FindGdalDataFile("gt_datum.csv");
        const auto ellipsoids = FindGdalDataFile("gt_ellips.csv");
        if (!datums || !ellipsoids) return DatumShiftTable({}, {});
        return DatumShiftTable(ReadDataLines(*datums), ReadDataLines(*ellipsoids));
    }();
    return table;
}

DatumShiftTable::DatumShiftTable(const std::vector<std::string>& datumLines,
                                 const std::vector<std::string>& ellipsoidLines) {
    const std::map<std::string, Ellipsoid> ellipsoids = ReadEllipsoids(ellipsoidLines);
    for (std::size_t i = 1; i < datumLines.size(); ++i) {
        // emplace leaves an existing entry alone, so the first row of a code counts.
        if (auto shift = ReadShift(SplitCsvLine(datumLines[i]), ellipsoids)) shifts_.emplace(shift->code, *shift);
    }
}

// The code is the file's own, with a hyphen. The pointer leads into the map and is valid as long
// as the table, which for Installed is the whole process.
const DatumShift* DatumShiftTable::Find(const std::string& code) const {
    const auto found = shifts_.find(code);
    return found == shifts_.end() ? nullptr : &found->second;
}

}  // namespace vel::prj
