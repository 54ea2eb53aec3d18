// The help's pages as a reader meets them: the projection files they show
// pass the tool's own check, and their links lead somewhere.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

#include "tests/help/HelpPages.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace quarnet::testing {
namespace {

// Checks the shipped help against the real tool and the real folder. One test takes the marked
// example blocks out of the pages, writes them to files and runs quarnet check-prj on them,
// collecting the output projections to see that the common ones are covered. The other follows the
// links and searches the pages' plain text for drive paths.
const std::string kQuarnet = std::string(QUARNET_BIN_DIR) + "/quarnet";

// A projection file the help shows as one to copy is a <pre class="prj">
// block; any other block that starts like one would escape the check.
struct Block {
    bool marked;
    std::string text;
};

std::vector<Block> PreBlocks(const std::string& html) {
    std::vector<Block> blocks;
    // "[\s\S]" is used because "." does not match a line break, and the lazy "*?" ends a block at
    // its own </pre> and not at the page's last one.
    const std::regex pre("<pre([^>]*)>([\\s\\S]*?)</pre>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), pre); it != std::sregex_iterator(); ++it) {
        blocks.push_back({std::regex_search((*it)[1].str(), std::regex("class=\"prj\"")), PlainText((*it)[2].str())});
    }
    return blocks;
}

std::string Topic(const HelpPage& page) {
    return std::filesystem::relative(page.file, kHelpFolder).string() + " (" + page.title + ")";
}

// The search starts at "OUTPUT" so that the input's projection is not taken. The name ends at the
// first character that is no capital or blank, so "OUTPUT", then "PROJECTION UTM" on its own line,
// gives "UTM". The text must hold "OUTPUT", since substr throws at npos.
std::string OutputProjection(const std::string& prj) {
    std::smatch match;
    const std::string output = prj.substr(prj.find("OUTPUT"));
    return std::regex_search(output, match, std::regex("PROJECTION ([A-Z ]+)")) ? match[1].str() : "";
}

TEST(HelpPages, EveryProjectionFileTheyShowPassesCheckPrj) {
    TempDir dir;
    std::set<std::string> outputs;
    int examples = 0;
    for (const HelpPage& page : ReadHelpPages()) {
        int n = 0;
        for (const Block& block : PreBlocks(page.html)) {
            if (!block.marked) {
                // rfind with position 0 looks only at the start of the text, so blocks that
                // mention INPUT further on pass.
                EXPECT_NE(block.text.rfind("INPUT", 0), 0u)
                    << Topic(page) << " shows a projection file without class=\"prj\":\n" << block.text;
                continue;
            }
            ++n;
            // The file number runs on over all pages and keeps the names distinct, while n starts
            // anew on each page for the message.
            const auto file = dir / ("example-" + std::to_string(++examples) + ".prj");
            // The stream is a temporary: it is closed at the end of this statement, before the
            // command reads the file.
            std::ofstream(file, std::ios::binary) << block.text << "\n";
            const CommandResult result = RunCommand(kQuarnet + " check-prj " + ShellQuote(file.string()) + " 2>&1");
            EXPECT_EQ(result.status, 0) << Topic(page) << ", example " << n << ":\n" << block.text << "\n"
                                        << result.output;
            outputs.insert(OutputProjection(block.text));
        }
    }
    for (const char* common : {"UTM", "STATEPLANE", "ALBERS", "LAMBERT", "TRANSVERSE", "GEOGRAPHIC"}) {
        EXPECT_EQ(outputs.count(common), 1u) << "no example projects into " << common;
    }
}

// Links between pages and to their sections; paths in the examples are
// this platform's, never a drive's.
TEST(HelpPages, LinksLeadToPagesAndSectionsThatExistAndPathsHaveNoDrive) {
    // Group 1 is the page and group 3 the section; a link with only "#units" has an empty page and
    // means the page it stands on. An href is taken as a path from the page's own folder, so a web
    // address would fail the test.
    const std::regex link("href=\"([^\"#]*)(#([^\"]*))?\"");
    for (const HelpPage& page : ReadHelpPages()) {
        for (auto it = std::sregex_iterator(page.html.begin(), page.html.end(), link); it != std::sregex_iterator();
             ++it) {
            const std::string target = (*it)[1].str(), anchor = (*it)[3].str();
            const auto file = target.empty() ? page.file : page.file.parent_path() / target;
            // A missing page ends the test, as there is nothing to search for the section; a
            // missing section is noted and the loop goes on.
            ASSERT_TRUE(std::filesystem::is_regular_file(file)) << Topic(page) << " links to " << target;
            if (anchor.empty()) continue;
            std::ifstream in(file, std::ios::binary);
            const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_NE(html.find("id=\"" + anchor + "\""), std::string::npos)
                << Topic(page) << " links to the missing section " << target << "#" << anchor;
        }
        std::smatch drive;
        const std::string text = PlainText(page.html);
        // Matches a single letter, a colon and a backslash: "C:\data" is found, "C:/data" is not.
        EXPECT_FALSE(std::regex_search(text, drive, std::regex("\\b[A-Za-z]:\\\\")))
            << Topic(page) << " names a drive path: " << drive.str();
    }
}

}  // namespace
}  // namespace quarnet::testing
