// Hostile and damaged input coverages: a table's data path leading out of
// the coverage, links and FIFOs in a coverage's or its info folder's place,
// files that disagree with each other, a damaged optional file and a DENSIFY
// far too small. Each run that is refused names the file and what is wrong,
// and leaves the workspace as it was; a damaged optional file is a warning.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/engine/CoverTestSupport.h"
#include "tests/platform/engine/EngineLineTest.h"
#include "tests/support/OgrReadBack.h"
#include "tools/coverage/SyntheticCoverage.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::ReadLayersWithGdal;
using namespace vel::testing;

// Stride of arc.dir: record n starts at byte n * 380, and the file is sound only if its size is a
// multiple of that. The tests reach into a record by fixed offsets: the deleted mark in bytes 62
// and 63, the record count in the four bytes from 64.
constexpr std::size_t kArcDirRecord = 380;
// Counted from zero, so the PAT's record starts at byte 760 and its record count at byte 824. The
// tests pair it with arc0002.nit and arc0002.dat in the info folder.
constexpr std::size_t kPatRecordOfPolys = 2;  // POLYS.PAT is the third record of the sample's arc.dir

// Binary mode keeps each byte as it stands. A file that cannot be opened gives an empty string,
// not a failure.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Removing the name first makes this a new file instead of writing through whatever stood there.
// The temporary stream is closed at the end of its statement, so the run started next sees all the
// bytes.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::remove(path);
    std::ofstream(path, std::ios::binary) << bytes;
}

// Big-endian, as the coverage files hold their integers: 9 becomes 00 00 00 09. The bytes are
// overwritten in place, so offset + 4 must lie within the string. The cast to unsigned keeps the
// shift well defined for negative values.
void PutInt32(std::string& bytes, std::size_t offset, std::int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(static_cast<std::uint32_t>(value) >> (24 - 8 * i));
}

// The 80-byte data path of a .dat.
std::string DataPath(const std::string& path) {
    std::string padded = path;
    // Pads a short path with blanks and cuts one longer than 80 bytes, so the result is 80 bytes
    // long whatever comes in.
    padded.resize(80, ' ');
    return padded;
}

// The arc.dir record of a table, by its name.
std::size_t RecordOf(const std::string& arcDir, const std::string& table) {
    for (std::size_t offset = 0; offset + kArcDirRecord <= arcDir.size(); offset += kArcDirRecord) {
        // The blank after the name is compared too, so a longer name that merely begins with this
        // one does not match.
        if (arcDir.compare(offset, table.size() + 1, table + " ") == 0) return offset;
    }
    // The failure does not stop the test: the caller goes on with offset 0, the first record, and
    // what it changes there means nothing.
    ADD_FAILURE() << "no record of " << table;
    return 0;
}

// Gives each test a fresh copy of the sample workspace to damage, and one way to run the
// projection and to check a refusal. A test damages files first, then calls Project, then
// ExpectRefused, which reads the messages of that last run.
class CoverHostileInputTest : public EngineLineTest {
protected:
    CoverHostileInputTest() {
        workspace_ = CopySampleWorkspace("cov_polygons", dir_.Path());
        // Read before a test damages anything: its size is what ExpectRefused compares with after
        // the run. A test that changes the size of arc.dir itself has to read it again.
        arcDir_ = ReadFile(workspace_ / "info" / "arc.dir");
        prj_ = Write("p.prj", ProjectionFileText(kUtm13Nad27, kGeographicWgs84));
        // What a run must not publish: a file outside the workspace.
        std::ofstream(dir_ / "secret", std::ios::binary) << "SECRET-BYTES-0123456789-SECRET-BYTES-0123456789-SECRET-0123";
    }

    int Project(const std::string& coverage = "polys", const std::string& prj = {}, const fs::path& output = {}) {
        // An empty output or prj means the default, as a default argument cannot name a member.
        // The default output lies beside the input, so both share one info folder and a refused
        // run could leave traces in the input's workspace.
        return Run("Project Cover " + (workspace_ / coverage).string() + " " +
                   (output.empty() ? workspace_ / "out" : output).string() + " " + (prj.empty() ? prj_ : prj));
    }

    // A refused run: its message names `file` and says `what`, and the
    // workspace holds what it held before, with no output and no hidden folder.
    void ExpectRefused(const std::string& file, const std::string& what, const std::set<std::string>& entries) {
        const std::string lines = Lines();
        EXPECT_NE(lines.find(file), std::string::npos) << "the message names " << file << ":\n" << lines;
        EXPECT_NE(lines.find(what), std::string::npos) << "the message says " << what << ":\n" << lines;
        std::set<std::string> names;
        // Only the top level is listed, so a caller that adds a folder of its own to the workspace
        // has to name it in `entries`. A link counts under its own name, which is why a planted
        // info link still appears as "info".
        for (const auto& entry : fs::directory_iterator(workspace_)) names.insert(entry.path().filename().string());
        EXPECT_EQ(names, entries) << "no output and no hidden folder";
        const fs::path arcDir = workspace_ / "info" / "arc.dir";
        // symlink_status does not follow a link in arc.dir's place, so planted links and FIFOs are
        // passed over here. Opening a FIFO nobody writes to would hang the test itself.
        if (fs::is_regular_file(fs::symlink_status(arcDir))) {
            // Registering a table anew would add a record of 380 bytes, so an unchanged size shows
            // that none was added. The bytes themselves are not compared.
            EXPECT_EQ(ReadFile(arcDir).size(), arcDir_.size()) << "nothing registered";
        }
    }

    fs::path workspace_;
    std::string arcDir_;
    std::string prj_;
};

// ---------------------------------------------------------------- data paths

struct DataPathCase {
    const char* name;
    const char* path;  // in POLYS.PAT's .dat; {secret} is the file outside the workspace
};

// Each case runs on its own fixture, so one case's planted files never reach the next.
class DataPathTest : public CoverHostileInputTest, public ::testing::WithParamInterface<DataPathCase> {};

TEST_P(DataPathTest, APathLeadingAnywhereButWhereTheLayoutPutsATablesRecordsIsRefused) {
    const DataPathCase& c = GetParam();
    fs::create_directories(workspace_ / "other");
    // Real PAT records are put at two of the forbidden places, so those cases cannot be refused
    // merely because the file is missing: the place itself has to be the reason.
    fs::copy_file(workspace_ / "polys" / "pat.adf", workspace_ / "other" / "pat.adf");
    fs::create_directories(workspace_ / "polys" / "sub");
    fs::copy_file(workspace_ / "polys" / "pat.adf", workspace_ / "polys" / "sub" / "pat.adf");
    std::string path = c.path;
    // The 8 is the length of "{secret}". The path put in is absolute and starts with a slash, so
    // "..{secret}" becomes a well-formed climb: steps above the root stay at the root, and the
    // path then comes down to the file.
    if (const auto at = path.find("{secret}"); at != std::string::npos) path.replace(at, 8, (dir_ / "secret").string());
    // The path in a .dat is taken from the info folder, so "../polys/pat.adf" is the coverage's
    // own file and "sub/pat.adf" would lie below info.
    WriteFile(workspace_ / "info" / "arc0002.dat", DataPath(path));
    EXPECT_NE(Project(), 0) << Lines();
    ExpectRefused(path, "POLYS.PAT", {"info", "polys", "other"});
    // A refusal must not quote what the forbidden file holds either, only the path that led there.
    EXPECT_EQ(Lines().find("SECRET-BYTES"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Refused, DataPathTest,
    ::testing::Values(DataPathCase{"up_out_of_the_workspace", "../../secret"},
                      DataPathCase{"far_up", "../../../../../../../../../..{secret}"},
                      DataPathCase{"absolute", "{secret}"},
                      DataPathCase{"out_and_back_in", "../polys/../../secret"},
                      DataPathCase{"another_datasets_folder", "../other/pat.adf"},
                      DataPathCase{"a_folder_below_the_coverage", "../polys/sub/pat.adf"},
                      DataPathCase{"a_folder_below_info", "sub/pat.adf"},
                      DataPathCase{"the_workspace_itself", "../pat.adf"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CoverHostileInputTest, RecordsInInfoItselfOrNamedInAnotherCaseAreCopied) {
    for (const auto& [path, where] : {std::pair{"polyspat.adf", "info"}, std::pair{"../POLYS/pat.adf", "coverage"}}) {
        SCOPED_TRACE(path);
        // Each round needs a fresh copy: the round before left an output named "out" and a changed
        // arc0002.dat.
        fs::remove_all(workspace_);
        workspace_ = CopySampleWorkspace("cov_polygons", dir_.Path());
        fs::copy_file(workspace_ / "polys" / "pat.adf", workspace_ / "info" / "polyspat.adf");
        WriteFile(workspace_ / "info" / "arc0002.dat", DataPath(path));
        ASSERT_EQ(Project(), 0) << Lines();
        // Reading an attribute back through GDAL shows that the PAT's records arrived, which a run
        // ending with 0 would not show by itself.
        EXPECT_EQ(ReadLayersWithGdal(workspace_ / "out").at("PAL").features[0].fields.at("OUT-ID"), "1")
            << "the PAT's records, read from the " << where;
    }
}

// ---------------------------------------------------------------- links and FIFOs

enum class Planted { LinkToACopy, LinkToDevZero, Fifo };

struct PlantedCase {
    const char* name;
    const char* file;  // in the workspace
    Planted planted;
    const char* refusal;
};

class PlantedFileTest : public CoverHostileInputTest, public ::testing::WithParamInterface<PlantedCase> {};

// What stands in a file's place is never read through: a link is not
// followed (its target holds the very bytes the file held), a FIFO is not
// waited on. The output goes to another workspace, whose info folder is
// sound: the input's files are refused as they are read.
TEST_P(PlantedFileTest, IsRefusedNamingIt) {
    const PlantedCase& c = GetParam();
    // Gives the log.adf case a file to plant over; the other cases simply carry it along.
    std::ofstream(workspace_ / "polys" / "log.adf") << "history\n";
    const fs::path file = workspace_ / c.file;
    const fs::path copy = dir_ / "elsewhere";
    // The copy has to be made before the removal, and recursively, because one case plants a link
    // in place of the whole info folder. As the link's target holds sound data, only its being a
    // link can cause the refusal.
    fs::copy(file, copy, fs::copy_options::recursive);
    fs::remove_all(file);
    if (c.planted == Planted::LinkToACopy) fs::create_symlink(copy, file);
    // /dev/zero never ends, so a run that followed this link would read without end instead of
    // failing on bad bytes.
    if (c.planted == Planted::LinkToDevZero) fs::create_symlink("/dev/zero", file);
    if (c.planted == Planted::Fifo) ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    fs::create_directory(dir_ / "output");
    EXPECT_NE(Project("polys", prj_, dir_ / "output" / "out"), 0) << Lines();
    ExpectRefused(file.string(), c.refusal, {"info", "polys"});
    EXPECT_TRUE(fs::is_empty(dir_ / "output")) << "no output, no hidden folder, no info folder";
}

INSTANTIATE_TEST_SUITE_P(
    Planted, PlantedFileTest,
    ::testing::Values(
        PlantedCase{"arcs_fifo", "polys/arc.adf", Planted::Fifo, "is not a regular file but a FIFO"},
        PlantedCase{"arcs_link_to_dev_zero", "polys/arc.adf", Planted::LinkToDevZero, "is a link"},
        PlantedCase{"polygons_link", "polys/pal.adf", Planted::LinkToACopy, "is a link"},
        PlantedCase{"labels_fifo", "polys/lab.adf", Planted::Fifo, "FIFO"},
        PlantedCase{"tolerances_link", "polys/tol.adf", Planted::LinkToACopy, "is a link"},
        PlantedCase{"pat_link", "polys/pat.adf", Planted::LinkToACopy, "is a link"},
        PlantedCase{"pat_fifo", "polys/pat.adf", Planted::Fifo, "FIFO"},
        PlantedCase{"tics_link", "polys/tic.adf", Planted::LinkToACopy, "is a link"},
        PlantedCase{"a_file_copied_over_link", "polys/log.adf", Planted::LinkToACopy, "is a link"},
        PlantedCase{"arc_dir_link", "info/arc.dir", Planted::LinkToACopy, "is a link"},
        PlantedCase{"arc_dir_fifo", "info/arc.dir", Planted::Fifo, "FIFO"},
        PlantedCase{"field_definitions_link", "info/arc0002.nit", Planted::LinkToACopy, "is a link"},
        PlantedCase{"data_path_fifo", "info/arc0002.dat", Planted::Fifo, "FIFO"},
        PlantedCase{"info_folder_link", "info", Planted::LinkToACopy, "is a link"}),
    [](const auto& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------- files that disagree

struct DisagreementCase {
    const char* name;
    // Takes the workspace as an argument because the cases are built before any fixture, and so
    // before any workspace, exists.
    std::function<void(const fs::path& workspace)> damage;
    const char* file;  // in the workspace, named by the message
    const char* refusal;
};

class DisagreementTest : public CoverHostileInputTest, public ::testing::WithParamInterface<DisagreementCase> {};

TEST_P(DisagreementTest, IsRefusedNamingTheFileAndWhatIsWrong) {
    const DisagreementCase& c = GetParam();
    c.damage(workspace_);
    // Some cases change the size of arc.dir, so the size to compare with is taken after the damage
    // and before the run.
    arcDir_ = ReadFile(workspace_ / "info" / "arc.dir");
    EXPECT_NE(Project(), 0) << Lines();
    ExpectRefused((workspace_ / c.file).string(), c.refusal, {"info", "polys"});
}

// The file, changed.
void Change(const fs::path& file, const std::function<void(std::string&)>& change) {
    std::string bytes = ReadFile(file);
    change(bytes);
    WriteFile(file, bytes);
}

// Each damage leaves one disagreement to find. The PAT has 4 records of 16 bytes: cut to 30 bytes
// it ends 14 bytes into its second record, while cut to 32 it holds 2 whole records and disagrees
// only with the count in arc.dir.
INSTANTIATE_TEST_SUITE_P(
    Damaged, DisagreementTest,
    ::testing::Values(
        DisagreementCase{"pat_cut_inside_a_record",
                         [](const fs::path& ws) { Change(ws / "polys/pat.adf", [](std::string& b) { b.resize(30); }); },
                         "polys/pat.adf", "ends inside a record: its 30 bytes are not whole records of 16 bytes"},
        DisagreementCase{"pat_short_of_its_count",
                         [](const fs::path& ws) { Change(ws / "polys/pat.adf", [](std::string& b) { b.resize(32); }); },
                         "polys/pat.adf", "holds 2 records, and arc.dir gives the table 4"},
        DisagreementCase{"pat_short_of_the_polygons",
                         [](const fs::path& ws) {
                             Change(ws / "polys/pat.adf", [](std::string& b) { b.resize(48); });
                             // The count at byte 824 is lowered to 3 to match the 48 bytes left, 3
                             // records of 16. Table and arc.dir then agree, and only the check
                             // against the polygons can refuse the run.
                             Change(ws / "info/arc.dir",
                                    [](std::string& b) { PutInt32(b, kPatRecordOfPolys * kArcDirRecord + 64, 3); });
                         },
                         "polys/pal.adf", "holds 3 records"},
        DisagreementCase{"polygons_without_arcs",
                         [](const fs::path& ws) { fs::remove(ws / "polys/arc.adf"), fs::remove(ws / "polys/arx.adf"); },
                         "polys/pal.adf", "but no arc.adf"},
        // Polygon 2's first arc entry (its record starts at 188, the entries 28 bytes in).
        DisagreementCase{"a_polygon_names_a_missing_arc",
                         [](const fs::path& ws) { Change(ws / "polys/pal.adf", [](std::string& b) { PutInt32(b, 216, 9); }); },
                         "polys/pal.adf", "polygon 2 of"},
        // Arc 1's left polygon.
        DisagreementCase{"an_arc_borders_a_missing_polygon",
                         [](const fs::path& ws) { Change(ws / "polys/arc.adf", [](std::string& b) { PutInt32(b, 120, 9); }); },
                         "polys/arc.adf", "borders polygon 9"},
        DisagreementCase{"arc_dir_of_other_bytes",
                         [](const fs::path& ws) {
                             std::string bytes(1000, '\0');
                             // A fixed formula gives the same bytes on every run. 1000 bytes are
                             // two records of 380 and 240 left over, so the size alone is enough
                             // for a refusal.
                             for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37 + 11);
                             WriteFile(ws / "info/arc.dir", bytes);
                         },
                         "info/arc.dir", "ends inside a record: its 1000 bytes are not whole records of 380 bytes"},
        DisagreementCase{"arc_dir_cut_inside_a_record",
                         [](const fs::path& ws) { Change(ws / "info/arc.dir", [](std::string& b) { b.resize(b.size() - 10); }); },
                         "info/arc.dir", "ends inside a record"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CoverHostileInputTest, AnArcTableThatDisagreesWithTheArcsIsRefused) {
    quarnet::tools::WriteLineCoverage(dir_ / "roads", {30, 7, 0, coverage::Precision::Single});
    // One arc's record less, and arc.dir agreeing with the file.
    Change(dir_ / "roads" / "aat.adf", [](std::string& b) { b.resize(b.size() / 30 * 29); });
    // The record is looked up by name, as its place in this generated arc.dir is not assumed. With
    // the count at 29 too, the table is sound in itself and only arc.adf, with its 30 arcs,
    // contradicts it.
    Change(dir_ / "info" / "arc.dir", [](std::string& b) { PutInt32(b, RecordOf(b, "ROADS.AAT") + 64, 29); });
    EXPECT_NE(Run("Project Cover " + (dir_ / "roads").string() + " " + (dir_ / "out").string() + " " + prj_), 0);
    EXPECT_NE(Lines().find("ROADS.AAT holds 29 records"), std::string::npos) << Lines();
    EXPECT_NE(Lines().find("30 arcs in " + (dir_ / "roads" / "arc.adf").string()), std::string::npos) << Lines();
    EXPECT_FALSE(fs::exists(dir_ / "out"));
}

// ---------------------------------------------------------------- damaged optional files

TEST_F(CoverHostileInputTest, ADamagedOptionalFileIsAWarningAndTheCoverageIsProjected) {
    // A cut tolerance file: its whole records go over.
    Change(workspace_ / "polys" / "tol.adf", [](std::string& b) { b.resize(30); });
    // A record of arc.dir that is no table's, and the PAT's own record marked deleted.
    Change(workspace_ / "info" / "arc.dir", [](std::string& b) {
        // Sets the low byte of the PAT's deleted mark, at byte 823. The table then counts as
        // unregistered though pat.adf is still there, which brings the third warning below.
        b[kPatRecordOfPolys * kArcDirRecord + 63] = 1;
        // The added record is all 01 bytes except its deleted mark, which is cleared: a record
        // marked deleted would not stand for a live one that describes no table.
        b += std::string(kArcDirRecord, '\x01').replace(62, 2, 2, '\0');
    });
    ASSERT_EQ(Project(), 0) << Lines();
    const std::string lines = Lines();
    EXPECT_NE(lines.find("Warning: the tolerance file " + (workspace_ / "polys" / "tol.adf").string() +
                         " ends inside a record"),
              std::string::npos)
        << lines;
    // A tolerance takes 12 bytes, so the 30 bytes left hold two and a part: 24 go over and the
    // last 6 are dropped.
    EXPECT_EQ(ReadFile(workspace_ / "out" / "tol.adf").size(), 24u) << "two whole tolerances";
    EXPECT_NE(lines.find("Warning: the info folder file " + (workspace_ / "info" / "arc.dir").string() +
                         " holds 1 record that is no table's (record 6"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("Warning: " + (workspace_ / "polys" / "pat.adf").string() + " is the data of no table registered"),
              std::string::npos)
        << lines;
    // The polygons come through without their attribute table, so losing the PAT's registration
    // costs no geometry.
    EXPECT_EQ(ReadLayersWithGdal(workspace_ / "out").at("PAL").features.size(), 3u);
}

// ---------------------------------------------------------------- DENSIFY

TEST_F(CoverHostileInputTest, ADensifyDistanceFarTooSmallIsRefusedBeforeAnythingIsWritten) {
    // The first distance gives a count that is merely too large: an arc 1000 long would need
    // 1000000000 steps. With 1e-300 the count is near 1e303, which no integer type holds, so the
    // limit has to be checked before any conversion to an integer.
    for (const std::string distance : {"0.000001", "1e-300"}) {
        SCOPED_TRACE(distance);
        std::string section = kUtm13Nad27;
        // Puts the DENSIFY line directly after the section's first line, ahead of the lines that
        // follow it.
        section.insert(section.find('\n') + 1, "DENSIFY " + distance + "\n");
        EXPECT_NE(Project("polys", Write("d.prj", ProjectionFileText(section, kGeographicWgs84))), 0);
        // The message prints the distance as a parsed number, not as it was typed, so 0.000001
        // comes back as 1e-06.
        const std::string number = distance == "1e-300" ? "1e-300" : "1e-06";
        ExpectRefused("arc.adf", "DENSIFY " + number + " would give arc 1 of ", {"info", "polys"});
        EXPECT_NE(Lines().find("more than the 4194304 an arc may have"), std::string::npos) << Lines();
    }
}

}  // namespace
}  // namespace vel
