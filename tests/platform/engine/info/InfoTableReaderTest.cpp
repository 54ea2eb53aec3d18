/*
 * Reads the info tables of one dataset from copies of a sample coverage workspace and checks what
 * is returned, passed over with a warning, or refused. CopyPolygons gives each test a copy to
 * change; the test damages or replaces a file under info/ and calls ReadDatasetTables, whose
 * EngineError must name the table or file at fault. PlaceOfDataPath is tested without any files,
 * on the path strings alone. The table followed throughout is POLYS.PAT, the third record of
 * arc.dir, with its files arc0002.nit and arc0002.dat.
 */
#include "platform/engine/info/InfoTableReader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/base/EngineError.h"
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

// Tests overwrite, rename and delete files of the workspace, so each works on its own copy. Owner
// write permission is added because the copy takes over the sample's permissions, which may be
// read-only.
fs::path CopyPolygons(const TempDir& temp) {
    const fs::path workspace = temp / "ws";
    fs::copy(quarnet::testing::SampleData() / "cov_polygons", workspace, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(workspace)) {
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }
    return workspace;
}

TEST(InfoTableReaderTest, ACoveragesTablesAreReadAsTheSampleStoresThem) {
    TempDir temp;
    const fs::path workspace = CopyPolygons(temp);
    const std::vector<StoredTable> tables = ReadDatasetTables(workspace, "polys").tables;
    ASSERT_EQ(tables.size(), 3u) << "BND, PAT and TIC; the lookup tables are the workspace's";
    EXPECT_EQ(tables[1].table.name, "POLYS.PAT");
    EXPECT_EQ(tables[1].table.records, 4);
    EXPECT_EQ(tables[1].recordLength, 16);
    // Four fields of 4 bytes each fill the record of 16 bytes. With 4 records that makes the 64
    // data bytes checked below.
    EXPECT_EQ(tables[1].offsets, (std::vector<int>{0, 4, 8, 12}));
    EXPECT_EQ(tables[1].table.fields[3].name, "POLYS-ID");
    EXPECT_EQ(tables[1].dataFile, (workspace / "polys" / "pat.adf").lexically_normal());
    ASSERT_TRUE(tables[1].data) << "the records' file, opened";
    EXPECT_EQ(tables[1].dataBytes, 64u);
    EXPECT_TRUE(ReadDatasetTables(workspace, "polys").warnings.empty());
    // A dataset that no table belongs to gives an empty list, not an error, just as a missing info
    // folder does.
    EXPECT_TRUE(ReadDatasetTables(workspace, "nothing").tables.empty());
    fs::remove_all(workspace / "info");
    EXPECT_TRUE(ReadDatasetTables(workspace, "polys").tables.empty()) << "a workspace without info/ has no tables";
}

// One data path and where it should lead. The path is a std::string, not a char pointer, because
// one case holds a zero byte; inInfo counts only for paths that are accepted.
struct PlaceCase {
    std::string path;
    bool inInfo;
    const char* name;  // empty: refused
};

// A table's records lie in info/ itself or in the dataset's own folder (its
// name in any case, as readers match names), nowhere else.
TEST(InfoTableReaderTest, ADataPathLeadsToInfoOrToTheDatasetsOwnFolderOnly) {
    // Several refused paths start out well: "../polys/../../etc/shadow" passes through the right
    // folder and climbs out again, and "../polys2/" merely begins with the dataset's name. The
    // last path is given its length, 16 characters plus a zero byte and an x, since otherwise the
    // string would end at the zero and equal the first, accepted path.
    const PlaceCase cases[] = {
        {"../polys/pat.adf", false, "pat.adf"},
        {"../POLYS/pat.adf", false, "pat.adf"},
        {"arc0007.dat", true, "arc0007.dat"},
        {"../../../../../etc/shadow", false, ""},
        {"/etc/shadow", false, ""},
        {"../polys/../../etc/shadow", false, ""},
        {"../polys/./pat.adf", false, ""},
        {"../polys/sub/pat.adf", false, ""},
        {"../polys2/pat.adf", false, ""},
        {"../polys/..", false, ""},
        {"../polys/", false, ""},
        {"..", false, ""},
        {"./pat.adf", false, ""},
        {"", false, ""},
        {std::string("../polys/pat.adf\0x", 18), false, ""},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.path.c_str());
        try {
            const DataPlace place = PlaceOfDataPath(c.path, "polys", "info table POLYS.PAT (arc0002.dat)");
            // Reached only when the path was accepted, so a case marked as refused fails here; the
            // catch below does the same for a case that should have been accepted.
            EXPECT_STRNE(c.name, "") << "taken as " << place.name;
            EXPECT_EQ(place.name, c.name);
            EXPECT_EQ(place.inInfo, c.inInfo);
        } catch (const EngineError& e) {
            EXPECT_STREQ(c.name, "") << e.what();
            // The message must begin with the label passed in and then show the path, compared
            // only up to a zero byte.
            EXPECT_NE(std::string(e.what()).find("info table POLYS.PAT (arc0002.dat): the data path " +
                                                 c.path.substr(0, c.path.find('\0'))),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(InfoTableReaderTest, ARecordOfArcDirThatIsNoTablesIsPassedOverWithAWarning) {
    TempDir temp;
    const fs::path workspace = CopyPolygons(temp);
    std::string directory = ReadFile(workspace / "info" / "arc.dir");
    // A record of the right length but with no meaning. Its bytes 62 and 63 are cleared so that it
    // counts as active and is not skipped as a retired one.
    std::string junk(380, '\x01');
    junk[62] = junk[63] = 0;  // active
    // Inserted at byte 380, it becomes record 2 and moves the later ones on by one place. All
    // three tables must still be found behind it.
    directory.insert(380, junk);
    std::ofstream(workspace / "info" / "arc.dir", std::ios::binary) << directory;
    const DatasetTables read = ReadDatasetTables(workspace, "polys");
    EXPECT_EQ(read.tables.size(), 3u);
    ASSERT_EQ(read.warnings.size(), 1u);
    EXPECT_NE(read.warnings[0].find("holds 1 record that is no table's (record 2 of 380 bytes)"), std::string::npos)
        << read.warnings[0];
}

TEST(InfoTableReaderTest, AFifoOrALinkInPlaceOfAnInfoFileIsRefusedWithoutWaiting) {
    TempDir temp;
    const fs::path workspace = CopyPolygons(temp);
    const fs::path info = workspace / "info";
    for (const char* name : {"arc.dir", "arc0002.nit", "arc0002.dat"}) {
        SCOPED_TRACE(name);
        fs::rename(info / name, temp / "saved");
        // Opening a FIFO to read normally blocks until a writer comes, and none ever does here, so
        // a reader that did not check first would hang the test.
        ASSERT_EQ(::mkfifo((info / name).c_str(), 0600), 0);
        try {
            ReadDatasetTables(workspace, "polys");
            // ADD_FAILURE and not FAIL, which would return from the test before the file is put
            // back for the next name.
            ADD_FAILURE() << "read";
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find((info / name).string() + " is not a regular file but a FIFO"),
                      std::string::npos)
                << e.what();
        }
        fs::remove(info / name);
        // The link leads to the intact file, so its contents give no cause for refusal; only the
        // link itself does.
        fs::create_symlink(temp / "saved", info / name);
        try {
            ReadDatasetTables(workspace, "polys");
            ADD_FAILURE() << "read through the link";
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find((info / name).string() + " is a link"), std::string::npos) << e.what();
        }
        fs::remove(info / name);
        fs::rename(temp / "saved", info / name);
    }
}

// One way to damage a file: the function changes the file's bytes in memory, and expected is a
// part of the message the reader must then give.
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
    // The stream truncates the file, so bytes cut off by the damage are gone on disk too, and it
    // closes at the end of the statement, before the reader opens the file.
    std::ofstream(workspace / "info" / c.file, std::ios::binary) << bytes;
    try {
        ReadDatasetTables(workspace, "polys");
        FAIL() << c.name << " was read";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("POLYS.PAT"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
}

// A field definition in arc0002.nit takes 144 bytes, so keeping 2 * 144 leaves two of four, and 3
// * 144 + 100 leaves three and a part. POLYS.PAT's record in arc.dir starts at 2 * 380 = 760.
// Numbers are stored with the high byte first: 0x80 at byte 64 of the record turns its count of 4,
// 00 00 00 04, into 80 00 00 04, which is -2147483648 + 4 = -2147483644. Bytes 0 and 9 at 30 and
// 31 likewise make type 9.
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
                                 "cut short"},
                      DamageCase{"negative_record_count", "arc.dir", [](std::string& b) { b[760 + 64] = '\x80'; },
                                 "a record count of -2147483644"},
                      DamageCase{"field_definitions_cut_inside_a_record", "arc0002.nit",
                                 [](std::string& b) { b.resize(3 * 144 + 100); },
                                 "4 fields announced, 3 defined (the file ends 100 bytes into a field's record)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vel::info
