/*
 * Loads the HTML pages of the help folder and reduces HTML to plain text for the tests, using
 * regular expressions in place of a parser.
 */
#include "tests/help/HelpPages.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace quarnet::testing {

std::vector<HelpPage> ReadHelpPages() {
    std::vector<HelpPage> pages;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kHelpFolder)) {
        if (entry.path().extension() != ".html") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream html;
        html << in.rdbuf();
        std::smatch title;
        const std::string text = html.str();
        std::regex_search(text, title, std::regex("<title>([^<]*)</title>"));
        pages.push_back({entry.path(), title.size() > 1 ? title[1].str() : "", text});
    }
    // Directory iteration has no specified order; sorting gives the tests the same sequence on
    // every machine.
    std::sort(pages.begin(), pages.end(), [](const HelpPage& a, const HelpPage& b) { return a.file < b.file; });
    return pages;
}

std::string PlainText(const std::string& html) {
    // Tags go before the entities are decoded, or an escaped "&lt;x&gt;" would be dropped as a
    // tag.
    std::string text = std::regex_replace(html, std::regex("<[^>]*>"), "");
    // "&amp;" comes last so that its result is not decoded again: "&amp;lt;" becomes "&lt;" and
    // not "<".
    for (const auto& [entity, character] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", " "},
                                            {"&amp;", "&"}}) {
        text = std::regex_replace(text, std::regex(entity), character);
    }
    return text;
}

}  // namespace quarnet::testing
