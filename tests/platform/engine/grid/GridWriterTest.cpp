/*
 * Writes small grids into temporary folders and checks them by two independent routes: GDAL reads
 * back the cells, geometry, band type, projection and tables, while the raw bytes of single files
 * show what GDAL does not. A writer takes its optional settings first, then rows from the top down
 * until the spec's row count is reached, then Finish, which completes the grid. WriteGrid wraps
 * that order, and ExpectRoundTrip joins it to the comparisons. Later tests drive the writer
 * directly to check refusals, abandoned grids and failing disks, and the last ones rewrite real
 * sample grids and compare them with their sources.
 */
#include "platform/engine/grid/GridWriter.h"

#include <cpl_conv.h>
#include <gdal.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/grid/GridInfoTables.h"
#include "tests/platform/engine/grid/GridTestCells.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/GdalReadBack.h"
#include "tests/support/TempDir.h"

namespace vel::grid {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::TempDir;
using testing::FloatCells;
using testing::IntegerCells;

// ---------------------------------------------------------------- reading back

struct GdalGrid {
    int columns = 0;
    int rows = 0;
    std::array<double, 6> geoTransform{};
    GDALDataType type = GDT_Unknown;
    // The three optionals stay empty when GDAL reports no such value, so comparing one with a
    // number also fails when the value is absent.
    std::optional<double> noData;
    std::optional<double> minimum;
    std::optional<double> maximum;
    std::string projection;
    std::vector<double> cells;  // row by row; every cell type fits a double exactly
};

GdalGrid ReadWithGdal(const fs::path& folder) {
    // A function-local static runs once, on the first read of the process. Code that calls
    // GDALOpen itself relies on an earlier call of this function for the registered drivers.
    static const bool registered = [] {
        CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");  // no .aux.xml beside the grids
        GDALAllRegister();
        return true;
    }();
    (void)registered;
    GdalGrid grid;
    GDALDatasetH dataset = GDALOpen(folder.c_str(), GA_ReadOnly);
    // The failure is recorded without ending the test, and the caller gets a grid of zero columns
    // and rows, which its own size checks then reject.
    if (dataset == nullptr) {
        ADD_FAILURE() << "GDAL cannot open " << folder << ": " << CPLGetLastErrorMsg();
        return grid;
    }
    grid.columns = GDALGetRasterXSize(dataset);
    grid.rows = GDALGetRasterYSize(dataset);
    GDALGetGeoTransform(dataset, grid.geoTransform.data());
    grid.projection = GDALGetProjectionRef(dataset);
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    grid.type = GDALGetRasterDataType(band);
    int has = 0;
    // GDAL returns some number even when the band has no such value, so the number is kept only
    // when the flag says it is real.
    if (double value = GDALGetRasterNoDataValue(band, &has); has) grid.noData = value;
    if (double value = GDALGetRasterMinimum(band, &has); has) grid.minimum = value;
    if (double value = GDALGetRasterMaximum(band, &has); has) grid.maximum = value;
    // The cast comes before the product, so the multiplication is done in size_t and not in int.
    grid.cells.resize(static_cast<std::size_t>(grid.columns) * grid.rows);
    // The buffer has the same size as the window, so nothing is resampled. GDAL converts every
    // band type to double, and the zero spacings mean tightly packed rows.
    const CPLErr err = GDALRasterIO(band, GF_Read, 0, 0, grid.columns, grid.rows, grid.cells.data(), grid.columns,
                                    grid.rows, GDT_Float64, 0, 0);
    EXPECT_EQ(err, CE_None) << CPLGetLastErrorMsg();
    GDALClose(dataset);
    return grid;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// min, max, mean, standard deviation as sta.adf holds them.
std::array<double, 4> ReadStatisticsFile(const fs::path& folder) {
    // The file is four 8-byte doubles, 32 bytes in all, with the most significant byte first.
    const std::string bytes = ReadFile(folder / "sta.adf");
    EXPECT_EQ(bytes.size(), 32u);
    std::array<double, 4> values{};
    // The length is tested again in the loop condition because the expectation above does not stop
    // the function. A short file gives zeros instead of a read past its end.
    for (std::size_t v = 0; v < values.size() && bytes.size() >= 32; ++v) {
        std::uint64_t bits = 0;
        // Each step moves the earlier bytes up by eight bits, so the first byte ends on top: 3F F0
        // followed by six zero bytes becomes 0x3FF0000000000000, which is 1.0. Without the
        // unsigned cast, a byte such as C0 could be sign-extended and set all the bits above it.
        for (std::size_t i = 0; i < 8; ++i) bits = bits << 8 | static_cast<unsigned char>(bytes[v * 8 + i]);
        values[v] = std::bit_cast<double>(bits);
    }
    return values;
}

// ---------------------------------------------------------------- writing

// Left out of the statistics: no data, and NaN.
bool IsNoData(float cell) { return cell == kFloatNoData || std::isnan(cell); }
// Integers have no NaN, so one comparison is enough. The templates below choose between the two
// overloads by their cell type.
bool IsNoData(std::int32_t cell) { return cell == kIntegerNoData; }

// Delivers the rows in chunks of the given sizes, repeated; zero-row calls included.
template <typename Cell>
void WriteGrid(const fs::path& folder, const GridSpec& spec, const std::vector<Cell>& cells,
               const std::vector<int>& chunks, const std::optional<std::string>& projection = {}) {
    // The projection is handed over before the first row, and the cell type of the vector must
    // agree with the spec, since the writer refuses rows of the other type.
    GridWriter writer(folder, spec);
    if (projection) writer.SetProjectionText(*projection);
    int row = 0;
    for (std::size_t i = 0; row < spec.rows; ++i) {
        // The sizes are used in turn and the last one is cut to the rows left: 5 rows with sizes
        // {3, 1} go out as 3, 1, 1. The list needs at least one positive size, or row would never
        // advance and the loop would not end.
        const int count = std::min(chunks[i % chunks.size()], spec.rows - row);
        // Cells lie row by row without padding, so row times columns is where the next chunk
        // starts.
        writer.WriteRows(count, cells.data() + static_cast<std::size_t>(row) * spec.columns);
        row += count;
    }
    // Without this call the folder has no hdr.adf, as the test of a dropped writer shows.
    writer.Finish();
}

// The band type GDAL picks from the statistics' range, and the no-data value it reports then.
struct BandType {
    GDALDataType type;
    double noData;
};

template <typename Cell>
BandType ExpectedBandType(const std::vector<Cell>& cells) {
    if constexpr (std::is_same_v<Cell, float>) {
        return {GDT_Float32, kFloatNoData};
    } else {
        // A grid with no valid cell keeps 0 and 0, which matches the zeros its statistics hold,
        // and so counts as a byte grid.
        std::int64_t low = 0, high = 0;
        bool any = false;
        for (std::int32_t cell : cells) {
            if (IsNoData(cell)) continue;
            low = any ? std::min<std::int64_t>(low, cell) : cell;
            high = any ? std::max<std::int64_t>(high, cell) : cell;
            any = true;
        }
        // 255 is set aside for no-data, so the largest value a byte band can hold is 254: cells 0
        // to 254 give Byte, and a single 255 moves the grid to Int16.
        if (low >= 0 && high <= 254) return {GDT_Byte, 255};
        // -32768 is set aside in the same way, so the range is symmetric. Cells from -3000 to
        // 26999 land here because the negative ones rule out Byte.
        if (low >= -32767 && high <= 32767) return {GDT_Int16, -32768};
        return {GDT_Int32, static_cast<double>(kIntegerNoData)};
    }
}

template <typename Cell>
void ExpectSameCells(const std::vector<Cell>& written, const GdalGrid& read) {
    // Both fatal checks protect the code below: the loop indexes read.cells by the written size,
    // and the no-data value is dereferenced.
    ASSERT_EQ(read.cells.size(), written.size());
    ASSERT_TRUE(read.noData.has_value());
    int mismatches = 0;
    for (std::size_t i = 0; i < written.size(); ++i) {
        // A NaN cell is kept: GDAL reads it back as NaN.
        const bool notANumber = std::isnan(static_cast<double>(written[i]));
        // No-data is expected as the value of the band type GDAL chose, not as the one written: in
        // a byte band the writer's integer no-data comes back as 255.
        const double expected = IsNoData(written[i]) ? *read.noData : static_cast<double>(written[i]);
        // NaN is unequal even to itself, so a NaN cell is matched by isnan and the expected number
        // plays no part for it.
        if (notANumber ? std::isnan(read.cells[i]) : read.cells[i] == expected) continue;
        // Only the first five mismatches are described, so that a wholly wrong grid does not flood
        // the log. The total is checked after the loop.
        if (++mismatches <= 5) {
            ADD_FAILURE() << "cell (" << i % read.columns << ", " << i / read.columns << "): read " << read.cells[i]
                          << ", expected " << expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Computes the reference statistics in two passes, first the mean and then the squared distances
// from it, and divides by the number of valid cells, not by one less. Cells 0, 1 and 2 give mean
// 1, squares 2 and a deviation of sqrt(2/3).
template <typename Cell>
std::array<double, 4> PopulationStatistics(const std::vector<Cell>& cells) {
    std::vector<double> valid;
    for (Cell cell : cells) {
        if (!IsNoData(cell)) valid.push_back(static_cast<double>(cell));
    }
    // Avoids a division by zero and states the rule for a grid without valid cells: all four
    // numbers are 0.
    if (valid.empty()) return {0, 0, 0, 0};
    double sum = 0;
    for (double v : valid) sum += v;
    const double mean = sum / valid.size();
    double squares = 0;
    for (double v : valid) squares += (v - mean) * (v - mean);
    return {*std::min_element(valid.begin(), valid.end()), *std::max_element(valid.begin(), valid.end()), mean,
            std::sqrt(squares / valid.size())};
}

// Minimum and maximum are values of single cells and must match exactly. Mean and deviation come
// from sums whose rounding depends on the method, so they get a tolerance.
void ExpectStatistics(const std::array<double, 4>& actual, const std::array<double, 4>& expected) {
    EXPECT_EQ(actual[0], expected[0]) << "minimum";
    EXPECT_EQ(actual[1], expected[1]) << "maximum";
    // The tolerance grows with the size of the values but not below 1e-9: a mean of 1000002 with
    // deviation 1 gives a scale of 1000003 and allows about 0.001.
    const double scale = std::max(1.0, std::abs(expected[2]) + expected[3]);
    EXPECT_NEAR(actual[2], expected[2], 1e-9 * scale) << "mean";
    EXPECT_NEAR(actual[3], expected[3], 1e-9 * scale) << "standard deviation";
}

// ---------------------------------------------------------------- round trips

template <typename Cell>
void ExpectRoundTrip(const GridSpec& spec, const std::vector<Cell>& cells, const std::vector<int>& chunks) {
    TempDir temp;
    const fs::path folder = temp / "grid";
    WriteGrid(folder, spec, cells, chunks);
    const GdalGrid read = ReadWithGdal(folder);
    // These two checks are fatal because the cell comparison works out positions from the column
    // count.
    ASSERT_EQ(read.columns, spec.columns);
    ASSERT_EQ(read.rows, spec.rows);
    // GDAL's order is left edge, cell width, 0, top edge, 0, negative cell height, as rows run
    // downwards. A cell size of 0.25 at (-1234.5, 987.75) gives {-1234.5, 0.25, 0, 987.75, 0,
    // -0.25}.
    EXPECT_EQ(read.geoTransform, (std::array<double, 6>{spec.left, spec.cellSize, 0, spec.top, 0, -spec.cellSize}));
    const BandType expected = ExpectedBandType(cells);
    EXPECT_EQ(read.type, expected.type) << GDALGetDataTypeName(read.type);
    EXPECT_EQ(read.noData, expected.noData);
    ExpectSameCells(cells, read);
    // The statistics are read from the file itself, because the GDAL read above keeps only the
    // minimum and maximum.
    ExpectStatistics(ReadStatisticsFile(folder), PopulationStatistics(cells));
}

// The fields lowest and span shape integer grids only. Float cases leave them at or near zero and
// take their values from a fixed start and step, while noDataPercent and chunks serve both types.
struct RoundTripCase {
    const char* name;
    int columns;
    int rows;
    CellType cellType;
    std::int64_t lowest;  // of the integer values
    std::int64_t span;
    int noDataPercent;
    std::vector<int> chunks;
};

TEST(GridWriterTest, GridsReadBackByGdalCellForCell) {
    // Held in 64 bits together with the span, so that a span of 2^32 from this start covers the
    // whole int32 range without overflow.
    const std::int64_t int32Min = std::numeric_limits<std::int32_t>::min();
    // The sizes step just over storage borders: 257 x 5 reaches one column and one row past a 256
    // x 4 block, 2100 columns pass the 2048 of a tile, and 4200 rows fill two tiles and 104 rows
    // of a third. In that last case the chunks 1000, 1 and 2047 carry one call across the first
    // tile border at row 2048.
    const RoundTripCase cases[] = {
        {"single integer cell", 1, 1, CellType::Integer, 7, 1, 0, {1}},
        {"single float cell", 1, 1, CellType::Float, 0, 0, 0, {0, 1}},
        {"3 x 1 byte range", 3, 1, CellType::Integer, 0, 3, 30, {1}},
        {"3 x 1 float", 3, 1, CellType::Float, 0, 0, 30, {1}},
        {"float without data", 300, 5, CellType::Float, 0, 0, 100, {2}},
        {"257 x 5 int16 range", 257, 5, CellType::Integer, -3000, 30000, 20, {2, 0, 3}},
        {"257 x 5 float", 257, 5, CellType::Float, 0, 0, 20, {3, 1}},
        {"1000 x 37 full int32 range", 1000, 37, CellType::Integer, int32Min, std::int64_t{1} << 32, 10, {5, 1, 7}},
        {"1000 x 37 byte range", 1000, 37, CellType::Integer, 0, 255, 10, {37}},
        {"1000 x 37 float", 1000, 37, CellType::Float, 0, 0, 10, {4, 9, 2}},
        {"two tiles across", 2100, 6, CellType::Integer, -100000, 300000, 5, {3}},
        {"three tiles down", 3, 4200, CellType::Float, 0, 0, 5, {1000, 1, 2047, 3}},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        GridSpec spec{c.columns, c.rows, 0.25, -1234.5, 987.75, c.cellType};
        if (c.cellType == CellType::Float) {
            ExpectRoundTrip(spec, FloatCells(c.columns, c.rows, -500.0f, 0.0137f, c.noDataPercent), c.chunks);
        } else {
            ExpectRoundTrip(spec, IntegerCells(c.columns, c.rows, c.lowest, c.span, c.noDataPercent), c.chunks);
        }
    }
}

// One 256 x 4 block per entry, side by side, so that every way of storing an
// integer block is read back by GDAL.
TEST(GridWriterTest, EveryKindOfIntegerBlockReadsBack) {
    using Fill = std::function<std::int32_t(int cell)>;
    const std::int32_t noData = kIntegerNoData;
    // A fill gets the cell's number within its block, 0 to 1023, row by row. What matters for the
    // range cases is the distance between the smallest and largest valid cell: -10 to 245 is 255
    // and fits one byte, -10 to 246 is 256 and does not. In the same way 5 to 65540 is 65535 and
    // fits two bytes, and 65541 is one too far.
    const std::vector<std::pair<const char*, Fill>> blocks = {
        {"constant zero", [](int) { return 0; }},
        {"constant, one-byte negative minimum", [](int) { return -5; }},
        {"constant, three-byte minimum", [](int) { return 40000; }},
        {"constant, four-byte minimum", [](int) { return -2000000000; }},
        {"constant with no-data", [=](int i) { return i % 3 == 0 ? noData : 7; }},
        {"8-bit range, two-byte minimum", [](int i) { return 200 + i % 256; }},
        {"8-bit range with long runs", [=](int i) { return i < 300 || i > 800 ? noData : i % 100; }},
        {"16-bit range with no-data", [=](int i) { return i % 5 == 0 ? noData : -70000 + i * 61; }},
        {"16-bit range", [](int i) { return 1000 + (i * 7919) % 65536; }},
        {"widest 8-bit range", [](int i) { return i % 2 == 0 ? -10 : 245; }},
        {"just over 8-bit range", [](int i) { return i % 2 == 0 ? -10 : 246; }},
        {"widest 16-bit range", [=](int i) { return i % 3 == 0 ? noData : (i % 3 == 1 ? 5 : 65540); }},
        {"just over 16-bit range", [=](int i) { return i % 3 == 0 ? noData : (i % 3 == 1 ? 5 : 65541); }},
        {"32-bit extremes with no-data",
         [=](int i) {
             const std::int32_t values[] = {std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max(), noData, 0};
             return values[i % 4];
         }},
        {"alternating no-data", [=](int i) { return i % 2 == 0 ? noData : i; }},
        {"no data at all", [=](int) { return noData; }},
    };
    // The width follows from the table, so a new entry needs no other change. The 16 entries make
    // 4096 columns, which is two tiles of 2048.
    const int columns = 256 * static_cast<int>(blocks.size());
    std::vector<std::int32_t> cells(static_cast<std::size_t>(columns) * 4);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        // Cell i of block b goes to row i / 256 and column b * 256 + i % 256: for b = 2 and i =
        // 300 that is row 1, column 556.
        for (int i = 0; i < 1024; ++i) cells[(i / 256) * columns + b * 256 + i % 256] = blocks[b].second(i);
    }
    // The four rows of each block arrive in two calls, one row and then three, so the writer has
    // to keep an unfinished block between calls.
    ExpectRoundTrip(GridSpec{columns, 4, 10, 5000, 8000, CellType::Integer}, cells, {1, 3});
}

TEST(GridWriterTest, StatisticsCoverValidCellsOnly) {
    const std::int32_t noData = kIntegerNoData;
    // Each case fills one of the two vectors with the four cells of a 2 x 2 grid. A non-empty
    // floats vector makes it a float grid.
    struct Case {
        const char* name;
        std::vector<std::int32_t> integers;
        std::vector<float> floats;
        std::array<double, 4> expected;
    };
    // The expected numbers can be checked by hand: -2.5, -0.5, -0.5 and -2.5 have mean -1.5, and
    // each lies 1 away from it, so the deviation is 1.
    const Case cases[] = {
        {"integers 0 1 2", {0, noData, 1, 2}, {}, {0, 2, 1, std::sqrt(2.0 / 3)}},
        {"floats far from zero", {}, {1e6f + 1, kFloatNoData, 1e6f + 3, std::nanf("")}, {1e6 + 1, 1e6 + 3, 1e6 + 2, 1}},
        {"negative floats", {}, {-2.5f, -0.5f, -0.5f, -2.5f}, {-2.5, -0.5, -1.5, 1}},
        {"no valid cell", {noData, noData, noData, noData}, {}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir temp;
        const bool isFloat = !c.floats.empty();
        const GridSpec spec{2, 2, 1, 0, 2, isFloat ? CellType::Float : CellType::Integer};
        if (isFloat) WriteGrid(temp / "grid", spec, c.floats, {1});
        else WriteGrid(temp / "grid", spec, c.integers, {2});
        ExpectStatistics(ReadStatisticsFile(temp / "grid"), c.expected);
        const GdalGrid read = ReadWithGdal(temp / "grid");
        // GDAL must report the same two values, including 0 and 0 for the grid without a valid
        // cell.
        EXPECT_EQ(read.minimum, c.expected[0]);
        EXPECT_EQ(read.maximum, c.expected[1]);
    }
}

// Infinite cells are valid cells, to GDAL as to the statistics: the minimum
// and maximum are GDAL's, the mean is what the sum of the cells makes it, and
// the spread of cells that reach infinity is no number. An infinite first
// cell must not spoil the sums of the finite ones after it.
TEST(GridWriterTest, StatisticsOfInfiniteCellsAreThoseOfTheirValues) {
    const float inf = std::numeric_limits<float>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<float> cells;
        std::array<double, 4> expected;  // NaN: must be NaN
    };
    // The sums explain the expectations: with one infinity the mean is that infinity, and its own
    // distance from the mean is inf - inf, which is NaN. With both infinities the sum is already
    // NaN, so the mean is too, while minimum and maximum stay defined.
    const Case cases[] = {
        {"+inf first", {inf, 1, kFloatNoData, 3}, {1, inf, inf, nan}},
        {"-inf among finite cells", {2, -inf, 4, 6}, {-inf, 6, -inf, nan}},
        {"both infinities", {1, -inf, inf, 2}, {-inf, inf, nan, nan}},
        {"only +inf", {inf, kFloatNoData, inf, kFloatNoData}, {inf, inf, inf, nan}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir temp;
        // The grid goes out one row at a time, so an infinity in the first row is met in an
        // earlier call than the finite cells of the second.
        WriteGrid(temp / "grid", GridSpec{2, 2, 1, 0, 2, CellType::Float}, c.cells, {1});
        const std::array<double, 4> written = ReadStatisticsFile(temp / "grid");
        const char* names[] = {"minimum", "maximum", "mean", "standard deviation"};
        for (std::size_t v = 0; v < written.size(); ++v) {
            // An equality check can never succeed for NaN, so the expected NaN has to be tested by
            // isnan.
            if (std::isnan(c.expected[v])) EXPECT_TRUE(std::isnan(written[v])) << names[v] << ": " << written[v];
            else EXPECT_EQ(written[v], c.expected[v]) << names[v];
        }
        const GdalGrid read = ReadWithGdal(temp / "grid");
        EXPECT_EQ(read.minimum, c.expected[0]);
        EXPECT_EQ(read.maximum, c.expected[1]);
    }
}

// NaN cells are stored as NaN, as gdalwarp writes them, and GDAL reads them
// back so; its statistics leave them out, and so does sta.adf.
TEST(GridWriterTest, NaNCellsAreKeptAndLeftOutOfTheStatisticsAsGdalLeavesThemOut) {
    TempDir temp;
    const GridSpec spec{300, 5, 1, 0, 5, CellType::Float};
    const std::vector<float> cells = FloatCells(spec.columns, spec.rows, -500.0f, 0.0137f, 20);
    WriteGrid(temp / "grid", spec, cells, {2});
    const std::size_t written = std::count_if(cells.begin(), cells.end(), [](float c) { return std::isnan(c); });
    // Guards the test itself: with no NaN among the cells the comparisons below would prove
    // nothing.
    ASSERT_GT(written, 0u);
    const GdalGrid read = ReadWithGdal(temp / "grid");
    EXPECT_EQ(std::count_if(read.cells.begin(), read.cells.end(), [](double c) { return std::isnan(c); }),
              static_cast<std::ptrdiff_t>(written));

    // Opened directly because the statistics call needs the band. The drivers are registered by
    // now, since ReadWithGdal ran just above.
    GDALDatasetH dataset = GDALOpen((temp / "grid").c_str(), GA_ReadOnly);
    ASSERT_NE(dataset, nullptr);
    std::array<double, 4> gdal{};
    // FALSE forbids an approximate answer from a sample of the cells, so GDAL goes through all of
    // them. The results arrive in the order of sta.adf: minimum, maximum, mean, deviation.
    EXPECT_EQ(GDALComputeRasterStatistics(GDALGetRasterBand(dataset, 1), FALSE, &gdal[0], &gdal[1], &gdal[2], &gdal[3],
                                          nullptr, nullptr),
              CE_None);
    GDALClose(dataset);
    ExpectStatistics(ReadStatisticsFile(temp / "grid"), gdal);
}

// GDAL never reads cells outside the grid, so only the file shows how they are stored.
TEST(GridWriterTest, EdgeBlockCellsOutsideTheGridAreStoredAsNoData) {
    TempDir temp;
    // Two cells cover only the start of the first 256 x 4 block, which leaves 1022 of its cells
    // outside the grid.
    WriteGrid(temp / "grid", GridSpec{2, 1, 1, 0, 1, CellType::Float}, std::vector<float>{1.5f, -2.0f}, {1});
    const std::string index = ReadFile(temp / "grid" / "w001001x.adf");
    // One entry: offset 50 words (byte 100), 2048 words (256 x 4 float32).
    ASSERT_EQ(index.size(), 108u);
    // The length is given because the text holds zero bytes; a plain literal would end at the
    // first of them. The numbers have their high byte first: 0x32 is 50 and 0x0800 is 2048.
    EXPECT_EQ(index.substr(100), std::string("\0\0\0\x32\0\0\x08\0", 8));
    const std::string data = ReadFile(temp / "grid" / "w001001.adf");
    // The header, the size word and payload, then a bare size word for each of
    // the seven blocks right of the grid, which need no index entry.
    ASSERT_EQ(data.size(), 100u + 2 + 4096 + 7 * 2);
    // The size word 0x0800 comes first, then the two cells as big-endian floats: 3FC00000 is 1.5
    // and C0000000 is -2.
    EXPECT_EQ(data.substr(100, 10), std::string("\x08\0\x3f\xc0\0\0\xc0\0\0\0", 10));
    // The payload starts at byte 102, so cell 2 is at 110 and cell 1023 ends at 4198, where the
    // bare size words begin. Each of these cells must hold the float no-data value.
    for (std::size_t cell = 2; cell < 1024; ++cell) {
        ASSERT_EQ(data.substr(102 + 4 * cell, 4), "\xff\x7f\xff\xff") << "cell " << cell;
    }
}

// ---------------------------------------------------------------- projection

TEST(GridWriterTest, ProjectionTextIsWrittenVerbatimAndOnlyWhenGiven) {
    // The values are chosen to be recognisable in GDAL's answer: zone 55 has its central meridian
    // at 55 * 6 - 183 = 147 degrees, and the Yshift comes back as the false northing.
    const std::string text =
        "Projection    UTM\r\nZone          55\r\nDatum         GDA94\r\nSpheroid      GRS80\r\n"
        "Units         METERS\r\nZunits        NO\r\nYshift        10000000.0\r\nParameters    \r\n";
    TempDir temp;
    const GridSpec spec{3, 1, 1, -0.5, 0.5, CellType::Integer};
    const std::vector<std::int32_t> cells = {0, 1, 2};
    WriteGrid(temp / "with", spec, cells, {1}, text);
    WriteGrid(temp / "without", spec, cells, {1});
    EXPECT_EQ(ReadFile(temp / "with" / "prj.adf"), text);
    const std::string projection = ReadWithGdal(temp / "with").projection;
    EXPECT_NE(projection.find("PARAMETER[\"central_meridian\",147]"), std::string::npos) << projection;
    EXPECT_NE(projection.find("PARAMETER[\"false_northing\",10000000]"), std::string::npos) << projection;
    // Without a projection text the file is left out altogether, not written empty, and GDAL then
    // reports an empty projection.
    EXPECT_FALSE(fs::exists(temp / "without" / "prj.adf"));
    EXPECT_EQ(ReadWithGdal(temp / "without").projection, "");
}

// ---------------------------------------------------------------- value table and colour map

// Written into a hidden folder that is renamed afterwards, as the engine does:
// the colour map carries the final name, the value table counts the cells as
// the rows stream past, and GDAL reads both back once the tables are registered.
TEST(GridWriterTest, ValueTableAndColourMapReadBackByGdal) {
    TempDir temp;
    const GridSpec spec{300, 9, 1, 0, 9, CellType::Integer};
    const std::vector<std::int32_t> cells = IntegerCells(spec.columns, spec.rows, -40, 120, 20);
    const ColourMap colours = {{0, 10, 20, 30}, {3, 255, 0, 128}};
    // Declared outside the block so that the row count outlives the writer, which must be gone
    // before its folder is renamed.
    std::optional<std::size_t> rows;
    {
        GridWriter writer(temp / ".final.partial", spec);
        writer.KeepValueTable();
        writer.SetColourMap("final", colours);
        // Nine rows in steps of two need a shorter last call: at row 8 only one row is left.
        for (int row = 0; row < spec.rows; row += 2) {
            writer.WriteRows(std::min(2, spec.rows - row), cells.data() + static_cast<std::size_t>(row) * spec.columns);
        }
        writer.Finish();
        // Asked for after Finish, when every row has been counted, and while the writer still
        // exists.
        rows = writer.ValueTableRows();
    }
    fs::rename(temp / ".final.partial", temp / "final");
    EXPECT_TRUE(fs::exists(temp / "final" / "final.clr"));
    // Registration works on the folder under its final name and comes before the table is read. It
    // needs the number of value rows the writer reported.
    RegisterGridTables(temp / "final", rows);

    const quarnet::testing::ValueCounts counted = quarnet::testing::CountCellsWithGdal(temp / "final");
    // Makes sure the grid has enough different values for the table comparison to mean something.
    EXPECT_GT(counted.size(), 10u);
    EXPECT_EQ(rows, counted.size());
    EXPECT_EQ(quarnet::testing::ReadValueTableWithGdal(temp / "final"), counted);
    using quarnet::testing::Colour;
    // GDAL's colour table is indexed by cell value from 0 to the largest value given, 3. Values 1
    // and 2 have no colour and come back as fully transparent black, and the two given colours are
    // opaque.
    EXPECT_EQ(quarnet::testing::ReadColourTableWithGdal(temp / "final"),
              (std::vector<Colour>{{10, 20, 30, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}, {255, 0, 128, 255}}));
}

TEST(GridWriterTest, WithoutAValueTableOrColourMapNoneIsWritten) {
    TempDir temp;
    const std::vector<std::int32_t> cells = {0, 1, 2};
    WriteGrid(temp / "grid", GridSpec{3, 1, 1, 0, 1, CellType::Integer}, cells, {1});
    EXPECT_FALSE(fs::exists(temp / "grid" / "vat.adf"));
    EXPECT_TRUE(quarnet::testing::ReadColourTableWithGdal(temp / "grid").empty());
}

// ---------------------------------------------------------------- refusals

TEST(GridWriterTest, ConstructorRefusesFoldersItCannotCreateAndInvalidSpecs) {
    TempDir temp;
    fs::create_directory(temp / "existing");
    quarnet::testing::MakeFile(temp / "existing" / "keep.txt", "kept");
    quarnet::testing::MakeFile(temp / "a file", "");
    const GridSpec valid{10, 10, 1, 0, 10, CellType::Float};
    // Copies the valid spec and changes one field, so that a refusal can only come from that
    // field.
    auto with = [&](auto change) {
        GridSpec spec = valid;
        change(spec);
        return spec;
    };
    const double nan = std::nan("");
    // The first four cases have a valid spec and a folder that cannot be created, the others a
    // free path and one bad field. Tile files have three-digit numbers, as in w001001, so 999
    // tiles of 2048 columns are the most a grid can have, and one column more needs a thousandth.
    const std::vector<std::tuple<const char*, fs::path, GridSpec>> cases = {
        {"existing folder", temp / "existing", valid},
        {"existing folder, trailing separator", temp.Path() / "existing" / "", valid},
        {"existing file", temp / "a file", valid},
        {"missing parent", temp / "missing" / "grid", valid},
        {"no columns", temp / "g1", with([](GridSpec& s) { s.columns = 0; })},
        {"negative rows", temp / "g2", with([](GridSpec& s) { s.rows = -3; })},
        {"zero cell size", temp / "g3", with([](GridSpec& s) { s.cellSize = 0; })},
        {"negative cell size", temp / "g4", with([](GridSpec& s) { s.cellSize = -1; })},
        {"cell size not a number", temp / "g5", with([&](GridSpec& s) { s.cellSize = nan; })},
        {"corner not a number", temp / "g6", with([&](GridSpec& s) { s.top = nan; })},
        {"more tile columns than names", temp / "g7", with([](GridSpec& s) { s.columns = 999 * 2048 + 1; })},
    };
    for (const auto& [name, folder, spec] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(GridWriter(folder, spec), EngineError);
    }
    // Refusing an existing folder must leave its contents alone.
    EXPECT_EQ(ReadFile(temp / "existing" / "keep.txt"), "kept");
    // An invalid spec has to be refused before anything is created on disk.
    for (const char* made : {"g1", "g2", "g3", "g4", "g5", "g6", "g7"}) EXPECT_FALSE(fs::exists(temp / made)) << made;
}

TEST(GridWriterTest, RowCountAndCellTypeMisuseIsRefused) {
    // Both buffers hold all ten rows of three cells, so every valid row count used below stays
    // inside them.
    const std::vector<float> floats(3 * 10, 1.0f);
    const std::vector<std::int32_t> integers(3 * 10, 1);
    // The spec has ten rows: nine are one short for Finish, and nine plus two make eleven, one too
    // many. The pointer type passed to WriteRows tells the writer which cell type it is given.
    const std::vector<std::pair<const char*, std::function<void(GridWriter&)>>> cases = {
        {"finish with no rows", [](GridWriter& w) { w.Finish(); }},
        {"finish one row short",
         [&](GridWriter& w) {
             w.WriteRows(9, floats.data());
             w.Finish();
         }},
        {"one row too many",
         [&](GridWriter& w) {
             w.WriteRows(9, floats.data());
             w.WriteRows(2, floats.data());
         }},
        {"negative row count", [&](GridWriter& w) { w.WriteRows(-1, floats.data()); }},
        {"integer rows for a float grid", [&](GridWriter& w) { w.WriteRows(1, integers.data()); }},
        {"value table of a float grid", [](GridWriter& w) { w.KeepValueTable(); }},
        {"colour map named with a folder", [](GridWriter& w) { w.SetColourMap("a/b", {}); }},
        {"rows after finish",
         [&](GridWriter& w) {
             w.WriteRows(10, floats.data());
             w.Finish();
             w.WriteRows(1, floats.data());
         }},
    };
    for (const auto& [name, misuse] : cases) {
        SCOPED_TRACE(name);
        TempDir temp;
        // Each misuse gets a new writer and folder, so that a failure in one case cannot cause the
        // refusal in the next.
        GridWriter writer(temp / "grid", GridSpec{3, 10, 1, 0, 10, CellType::Float});
        EXPECT_THROW(misuse(writer), EngineError);
    }
}

TEST(GridWriterTest, WriterDroppedBeforeFinishLeavesNoReadableGrid) {
    TempDir temp;
    const std::vector<float> rows(5 * 8, 2.0f);
    {
        // Eight of nine rows are written and Finish is not called. The inner block ends the
        // writer's life before the files are looked at, because rows may still be on their way to
        // disk when WriteRows returns.
        GridWriter writer(temp / "grid", GridSpec{5, 9, 1, 0, 9, CellType::Float});
        writer.WriteRows(8, rows.data());
    }
    // The cells written so far stay on disk, but the header is missing, and its absence marks the
    // grid as unfinished.
    EXPECT_TRUE(fs::exists(temp / "grid" / "w001001.adf"));
    EXPECT_FALSE(fs::exists(temp / "grid" / "hdr.adf"));
}

// Files of this process grow no larger than limit bytes while it lives, as
// on a disk that fills up: a write past it fails (EFBIG) instead of ending
// the process with SIGXFSZ.
class FileSizeLimit {
public:
    // The limit holds for the whole process and therefore also for threads the writer starts. The
    // old limit and signal action are saved first so that the destructor can restore them.
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        struct sigaction ignore {};
        // The signal is ignored before the limit goes down, so there is no moment in which a large
        // write could end the process.
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &savedAction_);
        // Only the soft limit is lowered. The hard limit stays, because a process without special
        // rights could not raise it again afterwards.
        const struct rlimit lowered {limit, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        // Undone in the reverse order: the signal gets its old action back only once the limit no
        // longer bites.
        setrlimit(RLIMIT_FSIZE, &saved_);
        sigaction(SIGXFSZ, &savedAction_, nullptr);
    }
    // A copy would restore the saved state a second time, possibly while another limit is in
    // force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit saved_ {};
    struct sigaction savedAction_ {};
};

// The rows are encoded and written after WriteRows returns, so a failed
// write reaches the caller at a later call: exactly one call raises it,
// naming the file and the reason, and every call after it is refused.
TEST(GridWriterTest, AFailedWriteIsRaisedOnceByALaterCallAndTheWriterRefusesAllAfter) {
    struct Case {
        const char* name;
        GridSpec spec;
        // Must divide the spec's row count, since the loop below passes it unclipped: 400 rows
        // make 25 calls of 16, 8 of 50 or 1 of 400.
        int chunkRows;
    };
    const Case cases[] = {
        {"float rows", GridSpec{300, 400, 1, 0, 400, CellType::Float}, 16},
        {"integer rows with a value table", GridSpec{3000, 400, 1, 0, 400, CellType::Integer}, 50},
        {"all rows in one call", GridSpec{300, 400, 1, 0, 400, CellType::Float}, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir temp;
        const std::vector<float> floats = FloatCells(c.spec.columns, c.spec.rows, -5.0f, 0.01f, 0);
        // Values across the whole int32 range keep the blocks from being stored in a narrow form,
        // so the file really grows past the limit.
        const std::vector<std::int32_t> integers =
            IntegerCells(c.spec.columns, c.spec.rows, std::numeric_limits<std::int32_t>::min(), std::int64_t{1} << 32, 0);
        std::vector<std::string> outcomes;  // per call: "ok" or what it raised
        // Notes the outcome of a call and carries on, so that the calls after the failure are seen
        // as well. An exception of another type is not caught and fails the test.
        auto attempt = [&](const std::function<void()>& call) {
            try {
                call();
                outcomes.push_back("ok");
            } catch (const EngineError& e) {
                outcomes.push_back(e.what());
            }
        };
        {
            // Declared before the writer and so destroyed after it: whatever the writer still does
            // in its destructor also runs under the limit of 65536 bytes.
            const FileSizeLimit limit(64 * 1024);
            GridWriter writer(temp / "grid", c.spec);
            if (c.spec.cellType == CellType::Integer) writer.KeepValueTable();
            for (int row = 0; row < c.spec.rows; row += c.chunkRows) {
                const std::size_t at = static_cast<std::size_t>(row) * c.spec.columns;
                attempt([&] {
                    if (c.spec.cellType == CellType::Float) writer.WriteRows(c.chunkRows, floats.data() + at);
                    else writer.WriteRows(c.chunkRows, integers.data() + at);
                });
            }
            // Finish is called twice because the first call may be the one that raises the
            // failure, above all when the rows came in a single call. The second then shows that
            // the writer stays refused.
            attempt([&] { writer.Finish(); });
            attempt([&] { writer.Finish(); });
        }
        // Finds the first call that raised anything. Which one it is depends on how far the
        // writing has got, so the test does not fix its position.
        const auto failure = std::find_if(outcomes.begin(), outcomes.end(), [](const auto& o) { return o != "ok"; });
        ASSERT_NE(failure, outcomes.end());
        EXPECT_NE(failure->find("cannot write " + (temp / "grid" / "w001001.adf").string() + ": File too large"),
                  std::string::npos)
            << *failure;
        // Every later call must give the general refusal and not repeat the first message, which
        // is how the test sees that the cause is raised once.
        for (auto later = failure + 1; later != outcomes.end(); ++later) {
            EXPECT_NE(later->find("cannot be written after an earlier failure"), std::string::npos) << *later;
        }
        EXPECT_FALSE(fs::exists(temp / "grid" / "hdr.adf"));
    }
}

// ---------------------------------------------------------------- real samples

fs::path FindIgnoringCase(const fs::path& folder, const std::string& lowerName) {
    // Compares each entry's name in lower case, so lowerName must be in lower case already. This
    // finds prj.adf also in a sample whose files have upper-case names.
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        // The character is taken as unsigned because tolower is undefined for negative values
        // other than EOF.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (name == lowerName) return entry.path();
    }
    // With no match the path is empty, which ReadFile turns into an empty text.
    return {};
}

TEST(GridWriterTest, RewrittenSampleGridsMatchTheOriginals) {
    const fs::path samples = quarnet::testing::SampleData();
    for (const char* sample : {"grid_abc3x1/abc3x1", "grid_abc3x1_uppercase/ABC3X1UC", "grid_teststa/teststa",
                               "grid_elev_cm/elev_cm_clip2"}) {
        SCOPED_TRACE(sample);
        const fs::path original = samples / sample;
        // GDAL's reading of the sample serves both as the input for the copy and as the reference
        // for it.
        const GdalGrid source = ReadWithGdal(original);
        // Square cells; one sample's cell height differs from its width in the 17th digit.
        ASSERT_NEAR(source.geoTransform[5], -source.geoTransform[1], 1e-12 * source.geoTransform[1]);
        std::vector<std::int32_t> cells;
        for (double cell : source.cells) {
            // The source band may use another no-data value, such as 255 in a byte band, so it is
            // translated into the writer's own before writing.
            cells.push_back(cell == source.noData ? kIntegerNoData : static_cast<std::int32_t>(cell));
        }
        // Entries 1, 0 and 3 of the geotransform are the cell width, the left edge and the top
        // edge, in the order the spec takes them.
        const GridSpec spec{source.columns, source.rows, source.geoTransform[1], source.geoTransform[0],
                            source.geoTransform[3], CellType::Integer};

        TempDir temp;
        const fs::path copy = temp / "copy";
        WriteGrid(copy, spec, cells, {3, 1, 2}, ReadFile(FindIgnoringCase(original, "prj.adf")));
        const GdalGrid rewritten = ReadWithGdal(copy);

        EXPECT_EQ(rewritten.columns, source.columns);
        EXPECT_EQ(rewritten.rows, source.rows);
        for (int i = 0; i < 6; ++i) {
            // The tolerance is relative, so an entry that is 0 in the source must be exactly 0 in
            // the copy.
            EXPECT_NEAR(rewritten.geoTransform[i], source.geoTransform[i], 1e-12 * std::abs(source.geoTransform[i]))
                << "geotransform " << i;
        }
        // Type and no-data value follow from the range in the statistics, so equality here also
        // shows that the copy's range leads GDAL to the same choice.
        EXPECT_EQ(rewritten.type, source.type);
        EXPECT_EQ(rewritten.noData, source.noData);
        EXPECT_EQ(rewritten.minimum, source.minimum);
        EXPECT_EQ(rewritten.maximum, source.maximum);
        EXPECT_EQ(rewritten.projection, source.projection);
        EXPECT_EQ(rewritten.cells, source.cells);
    }
}

// The elevation sample's own sta.adf holds its mean and standard deviation too.
TEST(GridWriterTest, RewrittenSampleStatisticsMatchTheOriginal) {
    const fs::path original = quarnet::testing::SampleData() / "grid_elev_cm/elev_cm_clip2";
    const GdalGrid source = ReadWithGdal(original);
    // Converts the cells as they are, without translating no-data as the test above does, so it
    // suits a grid in which every cell is valid.
    std::vector<std::int32_t> cells(source.cells.begin(), source.cells.end());
    TempDir temp;
    // Cell size and corner are arbitrary here, since the four statistics depend on the cell values
    // alone.
    WriteGrid(temp / "copy", GridSpec{source.columns, source.rows, 30, 0, 0, CellType::Integer}, cells, {60});
    const std::array<double, 4> expected = ReadStatisticsFile(original);
    const std::array<double, 4> actual = ReadStatisticsFile(temp / "copy");
    EXPECT_EQ(actual[0], expected[0]);
    EXPECT_EQ(actual[1], expected[1]);
    // Mean and deviation depend on how the sums were rounded, so they may differ by 0.001, while
    // the extremes above must be equal.
    EXPECT_NEAR(actual[2], expected[2], 1e-3);
    EXPECT_NEAR(actual[3], expected[3], 1e-3);
}

}  // namespace
}  // namespace vel::grid
