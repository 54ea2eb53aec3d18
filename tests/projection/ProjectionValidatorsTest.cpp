/*
 * Runs the two validators that wrap the projection check, one fed from a file path and the other
 * from text in memory, and compares how each reports its outcome. File tests write their text into
 * a temporary directory first, so reading from disk is part of what is checked. A refusal shows up
 * as a recorded message box; a fault goes to the error reporter for files but to a message box for
 * content. Each validator gets its own state object, which lets a test see that one check leaves
 * the other's results alone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "common/NumberService.h"
#include "projection/KeywordTables.h"
#include "projection/ProjectionContentValidator.h"
#include "projection/ProjectionFileValidator.h"
#include "projection/ValidationState.h"
#include "tests/support/ProjectionTestText.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/TempDir.h"
#include "ui/ErrorReporter.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
using Lines = std::vector<std::string>;

class RecordingReporter final : public ErrorReporter {
public:
    void ReportError(ReportingForm& form, int severity, int kind, const std::exception* fault) override {
        // A null fault is stored as an empty text, so a test that finds a non-empty what also
        // knows that an exception was passed. The text is copied because the exception need not
        // outlive the call.
        reports.push_back({&form, severity, kind, fault ? fault->what() : ""});
    }
    struct Report {
        ReportingForm* form;
        int severity, kind;
        std::string what;
    };
    std::vector<Report> reports;
};

class FakeForm final : public ReportingForm {
public:
    std::string Caption() const override { return "Project (coverages, grids)"; }
    void Close() override {}
};

std::string ReadBytes(const std::filesystem::path& path) {
    // Binary mode keeps "\r\n" as two bytes on Windows, so a change of line endings cannot hide
    // from a comparison.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ProjectionValidatorsTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = dir_ / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a validator opens the path. Binary mode writes the line endings exactly as the test gave
        // them.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    bool ValidateFile(const std::string& path) {
        // A new validator is made for each call, but the state, boxes and reports belong to the
        // fixture and add up over the calls of one test.
        ProjectionFileValidator validator(tables_, dialogState_, boxes_, numbers_, reporter_, form_);
        return validator.ValidateProjectionFile(path);
    }
    bool ValidateContent(const std::string& content) {
        ProjectionContentValidator validator(tables_, builderState_, boxes_, numbers_);
        return validator.ValidateProjectionContent(content);
    }

    static inline const KeywordTables tables_ = KeywordTables::LoadFromResources();
    ValidationState dialogState_;
    ValidationState builderState_;
    RecordingMessageBoxService boxes_;
    NumberService numbers_{NumberLocale::WithSeparator('.')};
    RecordingReporter reporter_;
    FakeForm form_;
    TempDir dir_;
};

TEST_F(ProjectionValidatorsTest, TheExampleFileIsAccepted) {
    EXPECT_TRUE(ValidateFile(Write("albers.prj", JoinLines(ExampleLines()))));
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_TRUE(reporter_.reports.empty());
}

TEST_F(ProjectionValidatorsTest, ReadFailuresAndFaultsGoToTheErrorReporter) {
    EXPECT_FALSE(ValidateFile((dir_ / "missing.prj").string()));
    // A file of nothing but comments leaves no items to check and ends as a reported fault, not as
    // a warning.
    EXPECT_FALSE(ValidateFile(Write("comments.prj", "/* nothing\n/* but comments\n")));
    Lines lines = ExampleLines();
    lines[6] = "PROJECTION UTM";
    // Index 7 is right after the output PROJECTION line, so the zone belongs to the UTM section.
    // 99999999999 is a number but exceeds 2147483647, the largest 32-bit integer, which makes it a
    // fault.
    lines.insert(lines.begin() + 7, "ZONE 99999999999");
    EXPECT_FALSE(ValidateFile(Write("zone.prj", JoinLines(lines))));
    ASSERT_EQ(reporter_.reports.size(), 3u);
    for (const auto& report : reporter_.reports) {
        EXPECT_EQ(report.form, &form_);
        EXPECT_EQ(report.severity, ErrorReporter::kReportOnly);
        EXPECT_EQ(report.kind, ErrorReporter::kBrowsing);
        EXPECT_FALSE(report.what.empty());
    }
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(ProjectionValidatorsTest, RefusingAFileNeverChangesIt) {
    Lines lines = ExampleLines();
    lines[3] = "DATUM NAD28";
    // With "\r\n" endings, a rewrite that normalised line ends would show up in the byte
    // comparison.
    const std::string path = Write("bad.prj", JoinLines(lines, "\r\n"));
    const std::string before = ReadBytes(path);
    const auto modified = std::filesystem::last_write_time(path);
    EXPECT_FALSE(ValidateFile(path));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(std::filesystem::last_write_time(path), modified);
}

TEST_F(ProjectionValidatorsTest, TenMegabytesOfGarbageAreRefused) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(3);
    std::string garbage(10u << 20, '\0');
    for (char& c : garbage) c = static_cast<char>(random() % 96 + 32);
    // Breaks at 80, 161, 242 and so on leave lines of 80 characters.
    for (std::size_t i = 80; i < garbage.size(); i += 81) garbage[i] = '\n';
    EXPECT_FALSE(ValidateFile(Write("garbage.prj", garbage)));
    // Either channel may carry the refusal, but the sum must be one: neither silence nor a second
    // report passes.
    EXPECT_EQ(boxes_.Shown().size() + reporter_.reports.size(), 1u);
}

TEST_F(ProjectionValidatorsTest, TheBuilderChecksItsContentWithItsOwnState) {
    const std::string content = JoinLines(ExampleLines(), "\r\n");
    ASSERT_TRUE(ValidateFile(Write("albers.prj", JoinLines(ExampleLines()))));

    Lines output = ExampleLines();
    output[6] = "PROJECTION Transverse";
    // Keeps everything up to the output PARAMETERS line; the six Albers values and END give way to
    // five Transverse values and a new END.
    output.resize(10);
    for (const char* line : {"0.9996", "-99 00 00", "0", "500000", "0", "END"}) output.push_back(line);
    EXPECT_TRUE(ValidateContent(JoinLines(output, "\r\n")));
    EXPECT_EQ(builderState_.OutputProjection, "Transverse");
    EXPECT_EQ(dialogState_.OutputProjection, "Albers");
    EXPECT_EQ(dialogState_.DatumCount, 2);

    EXPECT_TRUE(ValidateContent("\r\n\r\n" + content));  // blank lines above INPUT vanish in the builder
    EXPECT_FALSE(ValidateFile(Write("blank.prj", "\n\n" + JoinLines(ExampleLines()))));
    EXPECT_EQ(boxes_.Last().text, Texts({125}));
    EXPECT_TRUE(ValidateContent(content + "/* saved by hand"));
    EXPECT_FALSE(ValidateContent(""));
    // Empty content gets an ordinary warning, unlike the file of comments, which goes to the
    // reporter.
    EXPECT_EQ(boxes_.Last().text, Texts({20015}));
}

TEST_F(ProjectionValidatorsTest, AnIndentedCommentIsAParameterLineInTheBuilder) {
    Lines lines = ExampleLines();
    // The leading blank keeps this line from being skipped as a comment, so Albers is given seven
    // parameter lines instead of six.
    lines.insert(lines.begin() + 12, " /* the meridian follows");
    EXPECT_FALSE(ValidateContent(JoinLines(lines, "\r\n")));
    EXPECT_EQ(boxes_.Last().text, CountMessage("Albers"));
}

TEST_F(ProjectionValidatorsTest, AFaultInTheBuilderIsShownAndRefuses) {
    Lines lines = ExampleLines();
    lines[6] = "PROJECTION SIMPLE_CONIC";
    lines.resize(10);
    for (const char* line : {"2", "-96", "40", "33", "END"}) lines.push_back(line);
    EXPECT_FALSE(ValidateContent(JoinLines(lines, "\r\n")));
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    // Only the start of the text is compared; what follows the line break is left open.
    EXPECT_EQ(boxes_.Last().text.rfind("The projection file content could not be checked.\r\n", 0), 0u);
    EXPECT_TRUE(reporter_.reports.empty());
}

}  // namespace
}  // namespace quarnet
