// Every file the writer makes, byte for byte, against digests recorded from
// the writer that encoded one block after another on a single thread, whose
// output GridWriterTest reads back with GDAL. However the writer spreads its
// work, the tiles, their indexes, the statistics (whose mean and standard
// deviation depend on the order of summation), the value table and the
// colour map must come out the same, whatever rows each call hands over.
//
// QUARNET_RECORD_LAYOUT=FILE writes the digests of the cases to FILE instead
// of comparing them, for a deliberate change of the layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/grid/GridSpec.h"
#include "platform/engine/grid/GridWriter.h"
#include "tests/platform/engine/grid/GridTestCells.h"
#include "tests/support/TempDir.h"

namespace vel::grid {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::TempDir;
using testing::FloatCells;
using testing::IntegerCells;

using Cells = std::variant<std::vector<float>, std::vector<std::int32_t>>;

struct LayoutCase {
    const char* name;
    int columns;
    int rows;
    std::function<Cells()> cells;
    bool valueTable = false;
    bool colourMap = false;
};

// Each case is written in each of these ways: the rows handed over in
// chunks of these sizes (repeated), by at most so many encoding threads.
struct Delivery {
    std::vector<int> chunks;
    int threads;  // 0: the writer's own choice
};
const Delivery kDeliveries[] = {{{1}, 0}, {{5, 3, 0, 64}, 3}, {{1 << 30}, 1}, {{1 << 30}, 0}};

// A float grid whose largest (sign -1) or smallest (sign 1) value is zero,
// met first, row by row, with one sign in a later tile column, then with the
// other sign further along the same row, in an earlier column of the next row
// and in a later row: the zero the statistics keep tells whether the cells
// were taken in row order and every tie kept the value met first.
std::vector<float> SignedZeroCells(int columns, int rows, float sign) {
    std::vector<float> cells = FloatCells(columns, rows, -900.0f, 0.01f, 5);
    for (float& cell : cells) {
        if (!std::isnan(cell) && cell != kFloatNoData) cell = sign * (std::abs(cell) + 1);
    }
    const float first = -sign * 0.0f;
    const float other = sign * 0.0f;
    cells[1 * columns + 2500] = first;
    cells[1 * columns + 2900] = other;
    cells[2 * columns + 5] = other;
    cells[9 * columns + 7] = other;
    return cells;
}

// Values in a narrow range far from zero, whose sum of squares holds only
// when the sums are taken from the grid's first valid value.
std::vector<float> FarFromZeroCells(int columns, int rows) { return FloatCells(columns, rows, 1.0e6f, 0.37f, 10); }

std::vector<LayoutCase> Cases() {
    const std::int64_t int32Min = std::numeric_limits<std::int32_t>::min();
    auto integers = [](int columns, int rows, std::int64_t lowest, std::int64_t span, int noData) {
        return [=] { return Cells(IntegerCells(columns, rows, lowest, span, noData)); };
    };
    auto floats = [](int columns, int rows, int noData) {
        return [=] { return Cells(FloatCells(columns, rows, -500.0f, 0.0137f, noData)); };
    };
    return {
        {"float 1 x 1", 1, 1, floats(1, 1, 0)},
        {"integer 3 x 1 with tables", 3, 1, integers(3, 1, 0, 3, 30), true, true},
        {"float 257 x 5 with NaN", 257, 5, floats(257, 5, 20)},
        {"integer 1000 x 37 full range", 1000, 37, integers(1000, 37, int32Min, std::int64_t{1} << 32, 10), true},
        {"integer 1000 x 37 byte range", 1000, 37, integers(1000, 37, 0, 255, 10), true, true},
        {"float without data", 300, 9, floats(300, 9, 100)},
        {"integer without data", 300, 9, integers(300, 9, 0, 10, 100), true},
        {"float two tiles across", 2100, 6, floats(2100, 6, 5)},
        {"integer three tiles down", 3, 4200, integers(3, 4200, -100000, 300000, 5), true},
        {"float whole tiles", 4096, 8, floats(4096, 8, 1)},
        {"integer whole tile rows", 5, 4096, integers(5, 4096, -7, 40, 3), true},
        {"float 2 x 2 tiles", 2500, 2060, floats(2500, 2060, 10)},
        {"integer 2 x 2 tiles", 2500, 2060, integers(2500, 2060, -3000, 70000, 10), true, true},
        {"float far from zero", 3000, 301, [] { return Cells(FarFromZeroCells(3000, 301)); }},
        {"float zero maximum", 3000, 12, [] { return Cells(SignedZeroCells(3000, 12, -1)); }},
        {"float zero minimum", 3000, 12, [] { return Cells(SignedZeroCells(3000, 12, 1)); }},
    };
}

template <typename Cell>
void WriteCase(const fs::path& folder, const LayoutCase& c, const std::vector<Cell>& cells, const Delivery& delivery) {
    const GridSpec spec{c.columns, c.rows, 0.5, 1234.25, -987.5,
                        std::is_same_v<Cell, float> ? CellType::Float : CellType::Integer};
    GridWriter writer(folder, spec);
    if (delivery.threads > 0) writer.SetEncodingThreads(delivery.threads);
    writer.SetProjectionText("Projection    UTM\r\nZone          33\r\n");
    if (c.valueTable) writer.KeepValueTable();
    if (c.colourMap) writer.SetColourMap("final", {{0, 10, 20, 30}, {2, 255, 0, 128}});
    int row = 0;
    for (std::size_t i = 0; row < spec.rows; ++i) {
        const int count = std::min(delivery.chunks[i % delivery.chunks.size()], spec.rows - row);
        writer.WriteRows(count, cells.data() + static_cast<std::size_t>(row) * spec.columns);
        row += count;
    }
    writer.Finish();
}

std::uint64_t Fnv1a(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001b3u;
    return hash;
}

// One line per file of the folder, by name: name, size and digest.
std::vector<std::string> FileDigests(const fs::path& folder) {
    std::vector<std::string> lines;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::ostringstream line;
        line << entry.path().filename().string() << ' ' << bytes.size() << ' ' << std::hex << Fnv1a(bytes);
        lines.push_back(line.str());
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> WrittenDigests(const LayoutCase& c, const Delivery& delivery) {
    TempDir temp;
    const Cells cells = c.cells();
    std::visit([&](const auto& values) { WriteCase(temp / "grid", c, values, delivery); }, cells);
    return FileDigests(temp / "grid");
}

const fs::path kRecorded = fs::path(QUARNET_FIXTURES_DIR) / "grid_writer" / "layout-digests.txt";

// Case name, then its file lines, each case's block ended by a blank line.
std::map<std::string, std::vector<std::string>> ReadRecorded() {
    std::map<std::string, std::vector<std::string>> recorded;
    std::ifstream in(kRecorded);
    std::string line, name;
    while (std::getline(in, line)) {
        if (line.empty()) name.clear();
        else if (name.empty()) name = line;
        else recorded[name].push_back(line);
    }
    return recorded;
}

void Record(const char* path) {
    std::ofstream out(path);
    for (const LayoutCase& c : Cases()) {
        out << c.name << '\n';
        for (const std::string& line : WrittenDigests(c, kDeliveries[0])) out << line << '\n';
        out << '\n';
    }
}

TEST(GridWriterLayoutTest, FilesMatchTheRecordedLayoutByteForByte) {
    if (const char* path = std::getenv("QUARNET_RECORD_LAYOUT")) {
        Record(path);
        GTEST_SKIP() << "recorded into " << path;
    }
    const auto recorded = ReadRecorded();
    ASSERT_FALSE(recorded.empty()) << "no digests in " << kRecorded;
    for (const LayoutCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(recorded.count(c.name), 1u);
        for (const Delivery& delivery : kDeliveries) {
            SCOPED_TRACE("rows handed over " + std::to_string(delivery.chunks.front()) + " first, threads " +
                         std::to_string(delivery.threads));
            EXPECT_EQ(WrittenDigests(c, delivery), recorded.at(c.name));
        }
    }
}

}  // namespace
}  // namespace vel::grid
