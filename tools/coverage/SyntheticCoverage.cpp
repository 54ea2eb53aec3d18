/*
 * Generates two kinds of coverage by arithmetic from a spec alone. Each public function checks its
 * spec, opens one CoverageWriter and streams arcs, table records and the other features to it,
 * while a Tables value collects the definition of each attribute table. Bounds and tics are
 * written once the extent is final; Finish then hands over tolerances and projection, closes the
 * writer and registers the tables in the workspace. In the polygon coverage, every arc, node and
 * polygon number is computed from row and column by CellGrid, so arcs and polygon arc lists agree
 * without a lookup table.
 */
#include "tools/coverage/SyntheticCoverage.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/engine/coverage/CoverageWriter.h"
#include "platform/engine/coverage/TableCopy.h"
#include "platform/engine/adf/BigEndian.h"
#include "platform/engine/info/InfoFolder.h"

namespace quarnet::tools {
namespace {

namespace fs = std::filesystem;
using namespace vel::coverage;
using vel::info::ExternalTable;
using vel::info::FieldDefinition;
using vel::info::FieldType;

// The origin from which both kinds of coverage are laid out, in metres. At a northing of 4000000 a
// 32-bit float moves in steps of 0.25, so single-precision coordinates are rounded to that.
constexpr double kWest = 400000;
constexpr double kSouth = 4000000;

// The lambda takes an unsigned char because std::toupper is undefined for negative values, which
// bytes above 127 would be where char is signed.
std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Field definitions as the samples store them.
FieldDefinition Integer(const std::string& name) { return {name, 4, FieldType::BinaryInteger, 5, -1}; }
// The size of 4 or 8 bytes must match what TableRow::Real appends for the same precision, or every
// later field of the record would be read from the wrong place.
FieldDefinition Float(const std::string& name, Precision precision) {
    return precision == Precision::Single ? FieldDefinition{name, 4, FieldType::BinaryFloat, 12, 3}
                                          : FieldDefinition{name, 8, FieldType::BinaryFloat, 18, 5};
}

// One record of a table's data file, built field by field.
class TableRow {
public:
    explicit TableRow(Precision precision) : precision_(precision) {}
    // The setters return the row itself so that a record can be built in one chained expression,
    // in the order of the table's field list.
    TableRow& Int(std::int32_t value) {
        vel::adf::AppendBigEndian(bytes_, value);
        return *this;
    }
    TableRow& Real(double value) {
        if (precision_ == Precision::Single) vel::adf::AppendBigEndian(bytes_, static_cast<float>(value));
        else vel::adf::AppendBigEndian(bytes_, value);
        return *this;
    }
    // The field has a fixed width: a short value is padded with spaces and a long one is cut.
    // "road 3" in 8 bytes gets two spaces.
    TableRow& Text(std::string value, std::size_t size) {
        value.resize(size, ' ');
        bytes_.insert(bytes_.end(), value.begin(), value.end());
        return *this;
    }
    // Pads the record to an even length with one zero byte, so it belongs after the last field;
    // anything added later would follow the padding. A second call adds nothing. The reference is
    // valid as long as the row, and a temporary row lives until the end of the statement that
    // passes its bytes on.
    const std::vector<std::uint8_t>& Bytes() {
        if (bytes_.size() % 2 != 0) bytes_.push_back(0);
        return bytes_;
    }

private:
    Precision precision_;
    std::vector<std::uint8_t> bytes_;
};

// Holds the definitions of the tables while their data files are written, so that Finish can
// register them together. The folder keeps the coverage's own spelling; only the table names use
// the upper-case form.
struct Tables {
    std::string cover;  // upper case
    std::string folder;
    Precision precision;
    std::vector<ExternalTable> registered;

    // For a coverage "roads", kind "AAT" and file "aat.adf" give the table ROADS.AAT with the path
    // ../roads/aat.adf, which is relative to a folder one level below the workspace. The caller
    // must pass the number of records it really appended, as nothing here counts them.
    void Add(const std::string& kind, const std::string& file, std::vector<FieldDefinition> fields, std::int32_t records) {
        registered.push_back({cover + "." + kind, "../" + folder + "/" + file, std::move(fields), records});
    }
};

// The box must be final, since it is written at once as the single bounds record. The field lists
// at the end repeat the order in which the rows are filled and have to change with them.
void WriteBoundsAndTics(CoverageWriter& writer, Tables& tables, const Box& box) {
    // File names, row widths and field definitions all follow this one precision, so they cannot
    // disagree.
    const Precision precision = writer.OutputPrecision();
    writer.AppendTableRecord(BoundsFileName(precision),
                             TableRow(precision).Real(box.xmin).Real(box.ymin).Real(box.xmax).Real(box.ymax).Bytes());
    // Clockwise from the south-west corner; the tic ids 1 to 4 follow this order.
    const Point corners[] = {{box.xmin, box.ymin}, {box.xmin, box.ymax}, {box.xmax, box.ymax}, {box.xmax, box.ymin}};
    for (int i = 0; i < 4; ++i) {
        writer.AppendTableRecord(TicsFileName(precision), TableRow(precision).Int(i + 1).Real(corners[i].x).Real(corners[i].y).Bytes());
    }
    tables.Add("BND", BoundsFileName(precision),
               {Float("XMIN", precision), Float("YMIN", precision), Float("XMAX", precision), Float("YMAX", precision)}, 1);
    tables.Add("TIC", TicsFileName(precision), {Integer("IDTIC"), Float("XTIC", precision), Float("YTIC", precision)}, 4);
}

std::vector<ToleranceRecord> Tolerances() {
    std::vector<ToleranceRecord> tolerances;
    for (int i = 1; i <= 10; ++i) tolerances.push_back({i, i <= 3 ? 2 : 1, i <= 3 ? 1.0 : 0.0});
    return tolerances;
}

// Registration comes last on purpose: if writing throws, the workspace has not been told of tables
// whose files are incomplete.
void Finish(CoverageWriter& writer, const fs::path& coverage, const Tables& tables) {
    writer.WriteTolerances(Tolerances());
    writer.SetProjectionText(SyntheticProjectionText());
    writer.Finish();
    vel::info::InfoFolder(coverage.parent_path()).Register(tables.registered);
}

// The number doubles as user id and shows in the text, so number 3 reads "Text 3". The single
// vertex goes with the position count of 1.
AnnotationRecord Annotation(int number, const Point& where) {
    AnnotationRecord annotation;
    annotation.number = number;
    annotation.userId = number;
    annotation.level = 1;
    std::vector<std::uint8_t> marker;
    // The marker is kept as raw bytes, so the float is first laid out in big-endian order and then
    // copied to the front of the array.
    vel::adf::AppendBigEndian(marker, -1e20f);
    std::copy(marker.begin(), marker.end(), annotation.marker.begin());
    annotation.symbol = 1;
    annotation.positionCount = 1;
    annotation.heights = {25, 0, 0};
    annotation.text = "Text " + std::to_string(number);
    annotation.vertices = {where};
    return annotation;
}

// ---------------------------------------------------------------- polygons

// Cells are numbered row by row from the south-west; polygon 1 is the outside.
struct CellGrid {
    int columns, rows;
    // Any place beyond the grid is the outside, so callers can ask for the neighbour of a border
    // cell without testing for the border. With 3 columns, row 1, column 0 is 2 + 1 * 3 + 0 = 5.
    int Polygon(int row, int column) const {
        if (row < 0 || row >= rows || column < 0 || column >= columns) return 1;
        return 2 + row * columns + column;
    }
    int Node(int line, int column) const { return 1 + line * (columns + 1) + column; }
    // Horizontal edges first, line by line (line 0 is the south edge), then vertical ones.
    int HorizontalArc(int line, int column) const { return 1 + line * columns + column; }
    // Vertical arcs are numbered on from the last horizontal one. With 3 columns and 2 rows the
    // horizontal arcs take 1 to 9, and VerticalArc(1, 3) is 1 + 9 + 4 + 3 = 17, the last arc.
    int VerticalArc(int row, int line) const { return 1 + (rows + 1) * columns + row * (columns + 1) + line; }
    int Arcs() const { return (rows + 1) * columns + rows * (columns + 1); }
};

// Spaces the points evenly with both ends included: 3 vertices give t = 0, 0.5 and 1. One vertex
// would divide zero by zero, which the check in WritePolygonCoverage rules out.
std::vector<Point> Edge(const Point& from, const Point& to, int vertices) {
    std::vector<Point> line;
    for (int i = 0; i < vertices; ++i) {
        const double t = static_cast<double>(i) / (vertices - 1);
        line.push_back({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    return line;
}

// The loops run in the order in which CellGrid numbers the arcs, so they are written in ascending
// number. One record is reused, with its numbers and vertices set anew on each pass.
void WriteGridArcs(CoverageWriter& writer, const CellGrid& grid, const PolygonCoverageSpec& spec) {
    const auto corner = [&](int line, int column) {
        return Point{kWest + column * spec.cellSize, kSouth + line * spec.cellSize};
    };
    ArcRecord arc;
    for (int line = 0; line <= grid.rows; ++line) {
        for (int column = 0; column < grid.columns; ++column) {
            // West to east: the cell to the north is on the left.
            arc.number = arc.userId = grid.HorizontalArc(line, column);
            arc.fromNode = grid.Node(line, column);
            arc.toNode = grid.Node(line, column + 1);
            arc.leftPolygon = grid.Polygon(line, column);
            // On the south edge this asks for row -1 and gets the outside; on the north edge the
            // left side does the same with row grid.rows.
            arc.rightPolygon = grid.Polygon(line - 1, column);
            arc.vertices = Edge(corner(line, column), corner(line, column + 1), spec.verticesPerEdge);
            writer.WriteArc(arc);
        }
    }
    for (int row = 0; row < grid.rows; ++row) {
        for (int line = 0; line <= grid.columns; ++line) {
            // South to north: the cell to the west is on the left.
            arc.number = arc.userId = grid.VerticalArc(row, line);
            arc.fromNode = grid.Node(row, line);
            arc.toNode = grid.Node(row + 1, line);
            arc.leftPolygon = grid.Polygon(row, line - 1);
            arc.rightPolygon = grid.Polygon(row, line);
            arc.vertices = Edge(corner(row, line), corner(row + 1, line), spec.verticesPerEdge);
            writer.WriteArc(arc);
        }
    }
}

// An arc walked in its direction has the polygon on its right (positive),
// against it on its left (negative); the node is where the walk starts.
PolygonArc Entry(int arc, bool forward, int fromNode, int toNode, int other) {
    // The nodes passed in are the arc's own ends, not those of the walk. Arc 7 from node 3 to node
    // 4 with polygon 5 beyond it gives {7, 3, 5} forward and {-7, 4, 5} backward.
    return forward ? PolygonArc{arc, fromNode, other} : PolygonArc{-arc, toNode, other};
}

// The directions given here rely on WriteGridArcs drawing arcs eastward and northward; reverse an
// arc there and its flag must change here and in Outside. In a grid of 3 columns and 2 rows, the
// first cell gets arcs 4, -11, -1 and 10, starting at nodes 5, 6, 2 and 1.
PolygonRecord Cell(const CellGrid& grid, int row, int column, const PolygonCoverageSpec& spec) {
    PolygonRecord polygon;
    polygon.number = grid.Polygon(row, column);
    polygon.box = Box{kWest + column * spec.cellSize, kSouth + row * spec.cellSize, kWest + (column + 1) * spec.cellSize,
                      kSouth + (row + 1) * spec.cellSize};
    // Clockwise: north edge west to east, east edge down, south edge back west, west edge up.
    polygon.arcs = {
        Entry(grid.HorizontalArc(row + 1, column), true, grid.Node(row + 1, column), grid.Node(row + 1, column + 1),
              grid.Polygon(row + 1, column)),
        Entry(grid.VerticalArc(row, column + 1), false, grid.Node(row, column + 1), grid.Node(row + 1, column + 1),
              grid.Polygon(row, column + 1)),
        Entry(grid.HorizontalArc(row, column), false, grid.Node(row, column), grid.Node(row, column + 1),
              grid.Polygon(row - 1, column)),
        Entry(grid.VerticalArc(row, column), true, grid.Node(row, column), grid.Node(row + 1, column),
              grid.Polygon(row, column - 1)),
    };
    return polygon;
}

// The list holds 2 * (columns + rows) entries, so this one record grows with the grid, while a
// cell always has four.
PolygonRecord Outside(const CellGrid& grid, const Box& box) {
    PolygonRecord outside;
    outside.number = 1;
    outside.box = box;
    // Counter-clockwise round the grid, each boundary arc with the outside on its other side.
    for (int column = 0; column < grid.columns; ++column) {
        outside.arcs.push_back(Entry(grid.HorizontalArc(0, column), true, grid.Node(0, column), grid.Node(0, column + 1),
                                     grid.Polygon(0, column)));
    }
    for (int row = 0; row < grid.rows; ++row) {
        outside.arcs.push_back(Entry(grid.VerticalArc(row, grid.columns), true, grid.Node(row, grid.columns),
                                     grid.Node(row + 1, grid.columns), grid.Polygon(row, grid.columns - 1)));
    }
    // Columns count down here, and rows in the next loop, so that each arc starts at the node
    // where the one before ended. With 3 columns and 2 rows the north edge gives -9, -8, -7.
    for (int column = grid.columns - 1; column >= 0; --column) {
        outside.arcs.push_back(Entry(grid.HorizontalArc(grid.rows, column), false, grid.Node(grid.rows, column),
                                     grid.Node(grid.rows, column + 1), grid.Polygon(grid.rows - 1, column)));
    }
    for (int row = grid.rows - 1; row >= 0; --row) {
        outside.arcs.push_back(Entry(grid.VerticalArc(row, 0), false, grid.Node(row, 0), grid.Node(row + 1, 0),
                                     grid.Polygon(row, 0)));
    }
    return outside;
}

}  // namespace

std::string SyntheticProjectionText() {
    return "Projection    UTM\nZone          13\nDatum         NAD27\nZunits        NO\nUnits         METERS\n"
           "Spheroid      CLARKE1866\nXshift        0.0000000000\nYshift        0.0000000000\nParameters\n";
}

// Every arc stands alone, with two nodes of its own and 0 as the polygon on either side. The spec
// is checked before the writer is made, so a bad one throws before anything is written.
void WriteLineCoverage(const fs::path& coverage, const LineCoverageSpec& spec) {
    if (spec.arcs < 1 || spec.verticesPerArc < 2) throw std::invalid_argument("a line coverage needs arcs of two vertices");
    CoverageWriter writer(coverage, spec.precision);
    const std::string name = coverage.filename().string();
    Tables tables{UpperCase(name), name, spec.precision, {}};
    constexpr int kArcsPerRow = 100;
    constexpr double kStep = 10;
    // Leaves a gap between neighbours in a row: 100 vertices span 990 m and the next arc starts
    // 1050 m further east.
    const double arcWidth = spec.verticesPerArc * kStep + 50;
    Box box;
    ArcRecord arc;
    TableRow row(spec.precision);
    for (int i = 0; i < spec.arcs; ++i) {
        arc.number = arc.userId = i + 1;
        arc.fromNode = 2 * i + 1;
        arc.toNode = 2 * i + 2;
        arc.vertices.clear();
        const double west = kWest + (i % kArcsPerRow) * arcWidth, south = kSouth + (i / kArcsPerRow) * 100.0;
        for (int v = 0; v < spec.verticesPerArc; ++v) {
            // The curve stays within 20 m of its base line, so rows 100 m apart cannot touch.
            // Adding i shifts the phase, which makes neighbouring arcs differ while the result
            // stays repeatable.
            arc.vertices.push_back({west + v * kStep, south + 20 * std::sin(v * 0.3 + i)});
            box.Add(arc.vertices.back());
        }
        writer.WriteArc(arc);
        // Summed over the straight segments in double precision; Real narrows it only for a
        // single-precision coverage.
        double length = 0;
        for (std::size_t v = 1; v < arc.vertices.size(); ++v) {
            length += std::hypot(arc.vertices[v].x - arc.vertices[v - 1].x, arc.vertices[v].y - arc.vertices[v - 1].y);
        }
        // The chain must keep the order and widths of the AAT field list below; the two zeros are
        // LPOLY# and RPOLY#. One record follows each arc, so record and arc numbers match.
        writer.AppendTableRecord("aat.adf", TableRow(spec.precision)
                                                .Int(arc.fromNode).Int(arc.toNode).Int(0).Int(0).Real(length)
                                                .Int(arc.number).Int(arc.userId).Text("road " + std::to_string(i % 7), 8)
                                                .Bytes());
    }
    for (int i = 0; i < spec.annotations; ++i) {
        // Annotations lie 60 to 100 m south of kSouth in five staggered levels, clear of the
        // lowest arcs, which reach down 20 m. They widen the box too, so the bounds must wait for
        // this loop.
        writer.WriteAnnotation(Annotation(i + 1, {kWest + 37.5 * i, kSouth - 60 - 10 * (i % 5)}));
        box.Add(Point{kWest + 37.5 * i, kSouth - 60 - 10 * (i % 5)});
    }
    tables.Add("AAT", "aat.adf",
               {Integer("FNODE#"), Integer("TNODE#"), Integer("LPOLY#"), Integer("RPOLY#"),
                Float("LENGTH", spec.precision), Integer(tables.cover + "#"), Integer(tables.cover + "-ID"),
                {"KIND", 8, FieldType::Character, 8, -1}},
               spec.arcs);
    WriteBoundsAndTics(writer, tables, box);
    Finish(writer, coverage, tables);
}

// Writes arcs first, then polygon 1, then the cells by ascending number, so the PAT records stand
// in polygon order. The extent follows from the spec and needs no gathering.
void WritePolygonCoverage(const fs::path& coverage, const PolygonCoverageSpec& spec) {
    // Writing the size test as a negated comparison also refuses NaN, for which every comparison
    // is false.
    if (spec.columns < 1 || spec.rows < 1 || spec.verticesPerEdge < 2 || !(spec.cellSize > 0)) {
        throw std::invalid_argument("a polygon coverage needs at least one cell with edges of two vertices");
    }
    CoverageWriter writer(coverage, spec.precision);
    const std::string name = coverage.filename().string();
    Tables tables{UpperCase(name), name, spec.precision, {}};
    const CellGrid grid{spec.columns, spec.rows};
    const Box box{kWest, kSouth, kWest + spec.columns * spec.cellSize, kSouth + spec.rows * spec.cellSize};
    WriteGridArcs(writer, grid, spec);
    const double cellArea = spec.cellSize * spec.cellSize;
    // The outside takes the area of all cells with a minus sign, so the areas balance to zero: 3
    // by 2 cells of 100 m give -60000, with a perimeter of 1000.
    const double outsideArea = -cellArea * spec.columns * spec.rows;
    const double outsidePerimeter = 2 * spec.cellSize * (spec.columns + spec.rows);
    writer.WritePolygon(Outside(grid, box));
    // The outside has a centroid but an empty label list, and its user id in the PAT is 0.
    writer.WriteCentroid({1, {(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2}, {}});
    writer.AppendTableRecord("pat.adf", TableRow(spec.precision).Real(outsideArea).Real(outsidePerimeter).Int(1).Int(0).Int(0).Bytes());
    for (int row = 0; row < spec.rows; ++row) {
        for (int column = 0; column < spec.columns; ++column) {
            const PolygonRecord cell = Cell(grid, row, column, spec);
            const Point centre{(cell.box.xmin + cell.box.xmax) / 2, (cell.box.ymin + cell.box.ymax) / 2};
            // The outside has no label, so labels run one behind polygons: polygon 2 has label 1.
            // The same number is the user id in the PAT.
            const int label = cell.number - 1;
            writer.WritePolygon(cell);
            writer.WriteCentroid({cell.number, centre, {label}});
            writer.WriteLabel({label, cell.number, {centre, centre, centre}});
            // The last field is a repeatable VALUE from 0 to 999: row 150, column 20 gives 1070 %
            // 1000 = 70.
            writer.AppendTableRecord("pat.adf", TableRow(spec.precision)
                                                    .Real(cellArea).Real(4 * spec.cellSize).Int(cell.number).Int(label)
                                                    .Int((row * 7 + column) % 1000).Bytes());
        }
    }
    // The extra one is the record of the outside.
    const std::int32_t polygons = spec.columns * spec.rows + 1;
    tables.Add("PAT", "pat.adf",
               {Float("AREA", spec.precision), Float("PERIMETER", spec.precision), Integer(tables.cover + "#"),
                Integer(tables.cover + "-ID"), Integer("VALUE")},
               polygons);
    WriteBoundsAndTics(writer, tables, box);
    Finish(writer, coverage, tables);
}

}  // namespace quarnet::tools
