/*
 * Reads the INFO tables of a polygon coverage from a temporary copy of the sample workspace,
 * intact in one test and with one file in info/ altered in the other. Both start from
 * CopyPolygons, so damage done to a copy reaches neither the sample nor another case. The damaged
 * cases share one parameterised test: a case's function edits the bytes in memory, the file is
 * rewritten, and the EngineError from the read must name both the table and the defect.
 */
#include "platform/engine/info/InfoTableReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/EngineError.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/TempDir.h"

namespace vel::info {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::TempDir;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path CopyPolygons(const TempDir& temp) {
    const fs::path workspace = temp / "ws";
    fs::copy(quarnet::testing::SampleData() / "cov_polygons", workspace, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(workspace)) {
        // The copies take over the modes of the sample files; with a read-only sample tree the
        // rewrite in the damage test would fail without this.
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }
    return workspace;
}

TEST(InfoTableReaderTest, ACoveragesTablesAreReadAsTheSampleStoresThem) {
    TempDir temp;
    const fs::path workspace = CopyPolygons(temp);
    const std::vector<StoredTable> tables = ReadDatasetTables(workspace, "polys");
    ASSERT_EQ(tables.size(), 3u) << "BND, PAT and TIC; the lookup tables are the workspace's";
    EXPECT_EQ(tables[1].table.name, "POLYS.PAT");
    EXPECT_EQ(tables[1].table.records, 4);
    EXPECT_EQ(tables[1].recordLength, 16);
    // An offset is the sum of the field widths before it: three fields of 4 bytes put the fourth
    // at 12, and the record ends at 16.
    EXPECT_EQ(tables[1].offsets, (std::vector<int>{0, 4, 8, 12}));
    EXPECT_EQ(tables[1].table.fields[3].name, "POLYS-ID");
    EXPECT_EQ(tables[1].dataFile, (workspace / "polys" / "pat.adf").lexically_normal());
    EXPECT_TRUE(ReadDatasetTables(workspace, "nothing").empty());
}

struct DamageCase {
    const char* name;
    const char* file;  // in info/
    std::function<void(std::string&)> damage;
    const char* expected;
};

class DamagedInfoTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedInfoTest, IsRefusedNamingTheTable) {
    const DamageCase& c = GetParam();
    TempDir temp;
    const fs::path workspace = CopyPolygons(temp);
    std::string bytes = ReadFile(workspace / "info" / c.file);
    c.damage(bytes);
    // The stream is a temporary, flushed and closed at the semicolon, so the reader sees the whole
    // rewrite. Opening it truncates the file, which lets a shortened string give a shortened file.
    std::ofstream(workspace / "info" / c.file, std::ios::binary) << bytes;
    try {
        ReadDatasetTables(workspace, "polys");
        FAIL() << c.name << " was read";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("POLYS.PAT"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
}

// Field definitions in arc0002.nit take 144 bytes each: keeping 2 * 144 leaves two of the four
// announced, and 3 * 144 + 20 falls in the fourth. The field type has its high byte first, so the
// bytes 0 and 9 read as type 9.
INSTANTIATE_TEST_SUITE_P(
    Damaged, DamagedInfoTest,
    ::testing::Values(DamageCase{"fields_cut_off", "arc0002.nit", [](std::string& b) { b.resize(2 * 144); },
                                 "4 fields announced, 2 defined"},
                      DamageCase{"negative_field_count", "arc.dir", [](std::string& b) { b[760 + 40] = '\xFF'; },
                                 "fields"},
                      DamageCase{"field_beyond_the_record", "arc0002.nit", [](std::string& b) { b[3 * 144 + 20] = 0x7F; },
                                 "lies beyond the record"},
                      DamageCase{"unknown_field_type", "arc0002.nit", [](std::string& b) { b[30] = 0, b[31] = 9; },
                                 "unknown type 9"},
                      DamageCase{"data_path_cut_short", "arc0002.dat", [](std::string& b) { b.resize(10); },
                                 "cut short"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vel::info
