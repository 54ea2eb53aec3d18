/*
 * Tests the coverage writer by reading back what it wrote: samples decoded and rewritten must
 * match byte for byte, and synthetic coverages must come out of GDAL with the expected features
 * and attributes. Rewrite joins reader and writer, and serves both the sample comparison and the
 * damaged-file cases, where the reading is expected to fail. The remaining tests cover descriptors
 * after a refusal, a writer that has failed once, and the copying of extra files. Output goes to
 * temporary folders, but two tests change process-wide state, the descriptor limit and the umask,
 * and put it back.
 */
#include "platform/engine/coverage/CoverageWriter.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/coverage/CoverageFolder.h"
#include "platform/engine/coverage/CoverageRecords.h"
#include "platform/engine/coverage/RecordFileReader.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/OgrReadBack.h"
#include "tests/support/TempDir.h"
#include "tools/coverage/SyntheticCoverage.h"

namespace vel::coverage {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::OgrLayer;
using quarnet::testing::ReadLayersWithGdal;
using quarnet::testing::TempDir;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, closed at the end of the statement, so the bytes can be read back as
// soon as this returns.
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Every record of a sample's files read and handed to the writer again.
void Rewrite(const CoverageFolder& in, CoverageWriter& writer) {
    // Next sets this to the number of the record it returns, and the decoder takes it from here;
    // labels and tolerances are read without it.
    std::int32_t number = 0;
    if (in.arcs) {
        RecordFileReader reader(*in.arcs);
        while (auto bytes = reader.Next(number)) writer.WriteArc(DecodeArc(number, *bytes, reader.FilePrecision()));
    }
    if (in.polygons) {
        RecordFileReader reader(*in.polygons);
        while (auto bytes = reader.Next(number)) writer.WritePolygon(DecodePolygon(number, *bytes, reader.FilePrecision()));
    }
    if (in.centroids) {
        RecordFileReader reader(*in.centroids);
        while (auto bytes = reader.Next(number)) writer.WriteCentroid(DecodeCentroid(number, *bytes, reader.FilePrecision()));
    }
    if (in.labels) {
        RecordFileReader reader(*in.labels);
        // Label records are all of one length, which follows from the precision alone, so the size
        // is passed in instead of being read from the file.
        while (auto bytes = reader.NextFixed(LabelRecordBytes(reader.FilePrecision()))) {
            writer.WriteLabel(DecodeLabel(*bytes, reader.FilePrecision()));
        }
    }
    if (in.tolerances) {
        const std::string bytes = ReadFile(*in.tolerances);
        std::vector<ToleranceRecord> tolerances;
        // Tolerances are read from offset 0 in steps of 12 bytes, the size of a single-precision
        // record. A remainder shorter than 12 bytes is left unread: a file of 30 bytes would give
        // two records.
        for (std::size_t offset = 0; offset + 12 <= bytes.size(); offset += 12) {
            RecordBytes record(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()) + offset, 12), "tolerance");
            tolerances.push_back(DecodeTolerance(record, Precision::Single));
        }
        writer.WriteTolerances(tolerances);
    }
}

// ---------------------------------------------------------------- the samples

struct SampleCase {
    const char* name;
    const char* coverage;  // below the sample data
    // Names of the files compared; whatever else the sample folder holds is not looked at.
    std::vector<const char*> files;
};

class SampleRewriteTest : public ::testing::TestWithParam<SampleCase> {};

// Reading a real coverage and writing it again gives its files back byte for
// byte: record layouts, lengths, index entries and headers all as the samples hold them.
TEST_P(SampleRewriteTest, ReadingAndWritingASampleGivesItsBytesBack) {
    const SampleCase& sample = GetParam();
    TempDir temp;
    const fs::path source = quarnet::testing::SampleData() / sample.coverage;
    const CoverageFolder in = CoverageFolder::Find(source);
    // The copy takes the precision of the source, since records written in the other one would
    // differ in length and could not match byte for byte.
    CoverageWriter writer(temp / "copy", in.StoredPrecision());
    Rewrite(in, writer);
    writer.Finish();
    for (const char* file : sample.files) {
        // Rewrite never hands over the index files arx, pax and cnx, so their equality shows that
        // the writer derives the same offsets and lengths from the records alone.
        EXPECT_EQ(ReadFile(temp / "copy" / file), ReadFile(source / file)) << sample.name << ": " << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleRewriteTest,
                         ::testing::Values(SampleCase{"polys", "cov_polygons/polys",
                                                      {"arc.adf", "arx.adf", "pal.adf", "pax.adf", "cnt.adf", "cnx.adf",
                                                       "lab.adf", "tol.adf"}},
                                           SampleCase{"lines", "cov_lines/lines", {"arc.adf", "arx.adf", "lab.adf", "tol.adf"}},
                                           SampleCase{"points", "cov_points/points", {"lab.adf", "tol.adf"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- written, read by GDAL

struct MadeCase {
    const char* name;
    std::function<void(const fs::path&, Precision)> make;
    // Keyed by GDAL layer name. The test also compares the number of layers, so a layer not listed
    // here makes it fail.
    std::map<std::string, std::size_t> featureCounts;
};

class WrittenCoverageTest : public ::testing::TestWithParam<MadeCase> {};

// The same coverage made in both precisions: GDAL reads the same features
// and attributes from both, the double one's coordinates as made and the
// single one's as those rounded to float.
TEST_P(WrittenCoverageTest, GdalReadsBothPrecisionsWithTheirAttributes) {
    const MadeCase& made = GetParam();
    TempDir temp;
    // Each precision gets a parent folder of its own, because a coverage's info folder stands
    // beside it in the parent and would otherwise be shared by both.
    fs::create_directories(temp / "single");
    fs::create_directories(temp / "double");
    made.make(temp / "single" / "cov", Precision::Single);
    made.make(temp / "double" / "cov", Precision::Double);
    const auto single = ReadLayersWithGdal(temp / "single" / "cov");
    const auto dbl = ReadLayersWithGdal(temp / "double" / "cov");
    ASSERT_EQ(single.size(), made.featureCounts.size());
    for (const auto& [layer, count] : made.featureCounts) {
        ASSERT_EQ(single.count(layer), 1u) << layer;
        ASSERT_EQ(single.at(layer).features.size(), count) << layer;
        ASSERT_EQ(dbl.at(layer).features.size(), count) << layer;
        for (std::size_t f = 0; f < count; ++f) {
            const auto& s = single.at(layer).features[f];
            const auto& d = dbl.at(layer).features[f];
            EXPECT_EQ(s.id, d.id);
            ASSERT_EQ(s.coordinates.size(), d.coordinates.size()) << layer << " " << s.id;
            for (std::size_t i = 0; i < s.coordinates.size(); ++i) {
                // Exact equality is meant: a float widened to double keeps its value, so the
                // single coordinate must be precisely the double one rounded once.
                EXPECT_EQ(s.coordinates[i].x, static_cast<float>(d.coordinates[i].x)) << layer << " " << s.id;
                EXPECT_EQ(s.coordinates[i].y, static_cast<float>(d.coordinates[i].y)) << layer << " " << s.id;
            }
            for (const auto& [field, value] : s.fields) {
                // Measures are stored as numbers of different precision, so they are compared with
                // a relative and an absolute allowance: for an area of 1108.89 that is about
                // 0.0011 + 0.001 = 0.0021. Other fields must agree as text, except HEIGHT, which
                // is not compared.
                if (field == "AREA" || field == "PERIMETER" || field == "LENGTH") {
                    EXPECT_NEAR(s.numbers.at(field), d.numbers.at(field), 1e-6 * std::fabs(d.numbers.at(field)) + 1e-3);
                } else if (field != "HEIGHT") {
                    EXPECT_EQ(value, d.fields.at(field)) << layer << " " << s.id << " " << field;
                }
            }
        }
    }
}

void MakeLines(const fs::path& coverage, Precision precision) {
    quarnet::tools::LineCoverageSpec spec{12, 5, 3, precision};
    quarnet::tools::WriteLineCoverage(coverage, spec);
}

void MakePolygons(const fs::path& coverage, Precision precision) {
    quarnet::tools::PolygonCoverageSpec spec{4, 3, 3, 33.3, precision};
    quarnet::tools::WritePolygonCoverage(coverage, spec);
}

// The polygon counts follow from a grid of 4 by 3 cells: 4 x 4 + 3 x 5 = 31 edges as arcs, 12
// cells as polygons and labels, and 13 centroids, one more because the outside polygon has one
// too. A change to the specs above must be carried into these numbers.
INSTANTIATE_TEST_SUITE_P(Made, WrittenCoverageTest,
                         ::testing::Values(MadeCase{"lines_with_annotation", MakeLines, {{"ARC", 12}, {"TXT", 3}}},
                                           MadeCase{"polygons", MakePolygons,
                                                    {{"ARC", 31}, {"PAL", 12}, {"CNT", 13}, {"LAB", 12}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CoverageWriterTest, TopologyAttributesAndTextsReachGdal) {
    TempDir temp;
    MakePolygons(temp / "grid", Precision::Double);
    auto layers = ReadLayersWithGdal(temp / "grid");
    const auto& cell = layers["PAL"].features.front();  // polygon 2, the south-west cell
    EXPECT_EQ(cell.id, 2);
    // The user's id runs one behind the polygon number, as number 1 is taken by the outside.
    EXPECT_EQ(cell.fields.at("GRID-ID"), "1");
    EXPECT_NEAR(cell.area, 33.3 * 33.3, 1e-6);
    EXPECT_NEAR(cell.numbers.at("AREA"), cell.area, 1e-6);
    EXPECT_NEAR(cell.numbers.at("PERIMETER"), cell.perimeter, 1e-9);
    // With the outside on its right and polygon 2 on its left, the south edge must run from west
    // to east; reversing the arc would swap the two fields.
    const auto& arc = layers["ARC"].features.front();
    EXPECT_EQ(arc.fields.at("RPOLY_"), "1") << "the south edge has the outside on its right";
    EXPECT_EQ(arc.fields.at("LPOLY_"), "2");

    MakeLines(temp / "roads", Precision::Single);
    layers = ReadLayersWithGdal(temp / "roads");
    // Roads are counted from 0 and texts from 1, hence "road 4" at index 4 but "Text 2" at index
    // 1.
    EXPECT_EQ(layers["ARC"].features[4].fields.at("KIND"), "road 4");
    EXPECT_EQ(layers["TXT"].features[1].fields.at("Text"), "Text 2");
    EXPECT_EQ(layers["TXT"].features[1].fields.at("Height"), "25");
}

TEST(CoverageWriterTest, AnnotationSubclassesAreLayersOfTheirOwn) {
    TempDir temp;
    fs::create_directory(temp / "info");
    std::ofstream(temp / "info" / "arc.dir").close();  // GDAL opens no coverage without one
    CoverageWriter writer(temp / "roads", Precision::Double);
    writer.WriteArc(ArcRecord{1, 1, 1, 2, 0, 0, {{400000, 4000000}, {400100, 4000050}}});
    AnnotationRecord text;
    text.number = 1;
    // Has to agree with the vertices given below; a count without vertices makes the write throw,
    // as a later test shows.
    text.positionCount = 1;
    text.heights = {12.5, 0, 0};
    text.text = "Main Street";
    text.vertices = {{400050.25, 4000030.5}};
    writer.WriteAnnotation(text, "streets");
    writer.Finish();
    const auto layers = ReadLayersWithGdal(temp / "roads");
    std::string names;
    for (const auto& [name, layer] : layers) names += name + " ";
    ASSERT_EQ(layers.size(), 2u) << names;
    // The subclass layer is found by its place after the first layer, not by its name; the names
    // collected above go into the failure messages to show what GDAL called it.
    const auto& subclass = std::next(layers.begin())->second;
    ASSERT_EQ(subclass.features.size(), 1u) << names;
    EXPECT_EQ(subclass.features[0].fields.at("Text"), "Main Street") << names;
    EXPECT_EQ(subclass.features[0].coordinates[0].x, 400050.25);
}

// ---------------------------------------------------------------- hostile files

struct HostileCase {
    const char* name;
    const char* file;
    // Changes the whole file's bytes in memory; the test writes them back before reading the
    // folder.
    std::function<void(std::string&)> damage;
    const char* expected;  // in the message
};

// Writes big-endian, the byte order of these files: -20 becomes FF FF FF EC. The cast to unsigned
// makes the shift work on the plain bit pattern, and the four bytes at offset must already exist,
// since the string is not grown.
void PutInt32(std::string& bytes, std::size_t offset, std::int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(static_cast<std::uint32_t>(value) >> (24 - 8 * i));
}

// Reads every record of every file of a coverage folder as the projection does.
void ReadEverything(const fs::path& folder) {
    // The writer only takes in what is decoded, so Finish is not called. What counts is that Find,
    // the readers and the decoders throw on damage.
    const CoverageFolder in = CoverageFolder::Find(folder);
    TempDir temp;
    CoverageWriter writer(temp / "out", in.StoredPrecision());
    Rewrite(in, writer);
}

class HostileFileTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFileTest, IsRefusedWithAMessageNamingTheFile) {
    const HostileCase& hostile = GetParam();
    TempDir temp;
    fs::copy(quarnet::testing::SampleData() / "cov_polygons" / "polys", temp / "polys");
    for (const auto& entry : fs::directory_iterator(temp / "polys")) {
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }
    const fs::path file = temp / "polys" / hostile.file;
    std::string bytes = ReadFile(file);
    hostile.damage(bytes);
    WriteFile(file, bytes);
    // The refusal may come from listing the folder, opening the file or decoding a record, so the
    // whole run stands in the try. Only an EngineError is accepted: an exception of another type
    // escapes and fails the test.
    try {
        ReadEverything(temp / "polys");
        FAIL() << hostile.name << " was read";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(hostile.expected), std::string::npos) << e.what();
    }
}

// The offsets hold for the single-precision sample. The header ends at byte 100, so the first
// record has its number at 100, its length at 104 and its content from 108. An arc has five
// integers before its vertex count (108 + 20 = 128), a polygon four floats before its arc count
// (108 + 16 = 124), and a centroid two floats before its label count (108 + 8 = 116). Offset 24 is
// the file length in the header.
INSTANTIATE_TEST_SUITE_P(
    Hostile, HostileFileTest,
    ::testing::Values(
        HostileCase{"header_cut_short", "arc.adf", [](std::string& b) { b.resize(60); }, "less than its header"},
        HostileCase{"unknown_signature", "pal.adf", [](std::string& b) { PutInt32(b, 0, 1234); }, "signature 1234"},
        HostileCase{"file_shorter_than_its_header_says", "cnt.adf", [](std::string& b) { b.resize(b.size() - 6); },
                    "cut short"},
        HostileCase{"length_beyond_two_gigabytes", "arc.adf", [](std::string& b) { PutInt32(b, 24, 0x7FFFFFFF); },
                    "cut short"},
        HostileCase{"negative_record_length", "arc.adf", [](std::string& b) { PutInt32(b, 104, -20); }, "negative length"},
        HostileCase{"record_past_the_end", "pal.adf", [](std::string& b) { PutInt32(b, 104, 1 << 28); }, "ends inside"},
        HostileCase{"huge_vertex_count", "arc.adf", [](std::string& b) { PutInt32(b, 128, 0x7FFFFFFF); }, "vertices"},
        HostileCase{"negative_arc_count", "pal.adf", [](std::string& b) { PutInt32(b, 124, -3); }, "arcs"},
        HostileCase{"huge_label_count", "cnt.adf", [](std::string& b) { PutInt32(b, 116, 1 << 30); }, "labels"}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused header closes its file: a run over many damaged files never runs out of descriptors.
TEST(CoverageReaderTest, ARefusedFileIsClosed) {
    TempDir temp;
    const fs::path file = temp / "arc.adf";
    std::string bytes = ReadFile(quarnet::testing::SampleData() / "cov_polygons" / "polys" / "arc.adf");
    // Four bytes fewer than the header announces, so the reader gets as far as opening the file
    // and reading its header before it refuses.
    bytes.resize(bytes.size() - 4);
    WriteFile(file, bytes);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit few = saved;
    // Lowers only the soft limit, and never raises it; the hard limit stays, which is what allows
    // the old value to be restored without privileges.
    few.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 64);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
    int refusedForItsLength = 0;
    // With at most 64 descriptors, 200 attempts that each leaked one would run out early on.
    // Opening would then fail with some other message, and the count of "cut short" refusals would
    // fall below 200.
    for (int i = 0; i < 200; ++i) {
        try {
            RecordFileReader reader(file);
        } catch (const EngineError& e) {
            refusedForItsLength += std::string(e.what()).find("cut short") != std::string::npos;
        }
    }
    // The limit belongs to the process, so later tests would inherit the low one.
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(refusedForItsLength, 200);
}

TEST(CoverageWriterTest, AFailedWriteRefusesEverythingAfterIt) {
    TempDir temp;
    CoverageWriter writer(temp / "cov", Precision::Single);
    AnnotationRecord annotation;
    annotation.number = 1;
    annotation.positionCount = 2;  // but no vertices
    EXPECT_THROW(writer.WriteAnnotation(annotation), EngineError);
    try {
        // This arc follows a failed write, so the message must speak of the earlier failure and
        // not of the arc itself.
        writer.WriteArc(ArcRecord{1, 1, 0, 0, 0, 0, {{0, 0}, {1, 1}}});
        FAIL() << "a write after a failure went through";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("earlier failure"), std::string::npos) << e.what();
    }
    // The folder exists since the first writer was made, so a second writer on the same path must
    // throw in its constructor.
    EXPECT_THROW(CoverageWriter(temp / "cov", Precision::Single), EngineError) << "the folder must be new";
}

// A file carried over is a new file of the user's, whatever the input's
// mode; and only a regular file of the input is carried over.
TEST(CoverageWriterTest, ACopiedFileTakesTheModeOfANewFileAndOnlyARegularOneIsCopied) {
    TempDir temp;
    WriteFile(temp / "log", "history");
    // Every permission bit is set, so a mode taken over from the input would show in the check
    // below.
    fs::permissions(temp / "log", fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
    fs::create_symlink(temp / "log", temp / "linked");
    // A new file asks for 0666, and 0666 without the bits of 027 is 0640: read and write for the
    // owner, read for the group, nothing for others. The mask holds for the whole process and is
    // put back after the block.
    const mode_t umask = ::umask(027);
    {
        // The inner block destroys the writer before the copied file is checked.
        CoverageWriter writer(temp / "cov", Precision::Single);
        writer.CopyFile(temp / "log", "log");
        try {
            writer.CopyFile(temp / "linked", "linked");
            ADD_FAILURE() << "a link was copied";
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find((temp / "linked").string() + " is a link"), std::string::npos) << e.what();
        }
    }
    ::umask(umask);
    EXPECT_EQ(ReadFile(temp / "cov" / "log"), "history");
    EXPECT_EQ(fs::status(temp / "cov" / "log").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // symlink_status looks at the entry itself, so even a link left behind with no target would
    // count as existing and fail the test.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp / "cov" / "linked")));
}

}  // namespace
}  // namespace vel::coverage
