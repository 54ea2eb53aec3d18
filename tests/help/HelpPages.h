#pragma once
// The help pages as the tests read them: each page's file, title and text.

#include <filesystem>
#include <string>
#include <vector>

namespace quarnet::testing {

struct HelpPage {
    std::filesystem::path file;
    std::string title;  // the page's <title>
    std::string html;
};

inline const std::filesystem::path kHelpFolder = QUARNET_HELP_DIR;

// Every .html page below kHelpFolder, in the order of their paths.
std::vector<HelpPage> ReadHelpPages();

// The text of an HTML fragment: tags dropped, the entities the pages use decoded.
std::string PlainText(const std::string& html);

}  // namespace quarnet::testing
