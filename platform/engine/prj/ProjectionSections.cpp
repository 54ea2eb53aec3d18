#include "platform/engine/prj/ProjectionSections.h"

#include <algorithm>
#include <optional>

#include "common/AsciiCase.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/prj/ProjectionFileText.h"
#include "platform/engine/prj/SectionText.h"

// The engine reads the layout as the tool checks it, and is lenient where
// nothing can be misread: blank items before INPUT are passed over, and a
// PARAMETERS line may carry the semi-axes of a spheroid.

namespace vel::prj {
namespace {

// The items of a projection file: each line, or each comma-separated piece of
// a line, with leading blanks skipped; items that begin with "/*" are comments
// and dropped. A blank line is an empty item and keeps its place.
std::vector<std::string> SplitItems(const std::string& text) {
    std::vector<std::string> items;
    // At most one item per delimiter: reserved, a file of delimiters costs its items and no more.
    items.reserve(static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
                      return c == ',' || c == '\r' || c == '\n';
                  })) + 1);
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
        const std::size_t end = text.find_first_of(",\r\n", pos);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        std::string item = text.substr(pos, stop - pos);
        pos = stop;
        if (pos < text.size()) {
            const bool crlf = text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n';
            pos += crlf ? 2 : 1;
        }
        if (item.rfind("/*", 0) != 0) items.push_back(std::move(item));
    }
    return items;
}

bool IsWord(const std::string& item, const char* word) { return AsciiUpper(Trim(item)) == word; }

bool IsProjectionLine(const std::string& item) { return SplitKeywordLine(item).keyword == "PROJECTION"; }

// "PARAMETERS" alone, or followed by the semi-axes of a spheroid.
bool IsParametersWithAxes(const std::string& item) {
    const KeywordLine line = SplitKeywordLine(item);
    if (line.keyword != "PARAMETERS") return false;
    const std::vector<std::string> axes = Words(line.value);
    if (axes.size() > 2) return false;
    for (const std::string& axis : axes) {
        if (!ParseNumber(axis)) return false;
    }
    return true;
}

class SectionSplitter {
public:
    SectionSplitter(std::vector<std::string> items, std::string sourceName)
        : items_(std::move(items)), source_(std::move(sourceName)) {}

    ProjectionFile Split() {
        ProjectionFile file;
        std::size_t at = SkipBlank(0);
        if (at == items_.size() || AsciiUpper(items_[at]).find("INPUT") == std::string::npos) {
            Fail("it does not begin with an INPUT line");
        }
        at = ReadSection("INPUT", "OUTPUT", at + 1, file.input);
        ReadSection("OUTPUT", "END", at + 1, file.output);
        return file;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw EngineError("Projection file " + source_ + ": " + what + ".");
    }

    std::size_t SkipBlank(std::size_t at) const {
        while (at < items_.size() && Trim(items_[at]).empty()) ++at;
        return at;
    }

    std::size_t Find(const char* word, std::size_t from, std::size_t to) const {
        for (std::size_t i = from; i < to; ++i) {
            if (IsWord(items_[i], word)) return i;
        }
        return to;
    }

    // The exact PARAMETERS line; failing that, a PARAMETERS line that carries
    // semi-axes. A line with semi-axes before an exact one is a subcommand.
    std::optional<std::size_t> FindParameters(std::size_t from, std::size_t to) const {
        const std::size_t exact = Find("PARAMETERS", from, to);
        if (exact < to) return exact;
        for (std::size_t i = from; i < to; ++i) {
            if (IsParametersWithAxes(items_[i])) return i;
        }
        return std::nullopt;
    }

    // Reads the section that starts at `at` and returns the index of its
    // closing word.
    std::size_t ReadSection(const char* name, const char* closing, std::size_t at, ProjectionSection& section) {
        const std::string title = std::string("the ") + name + " section";
        at = SkipBlank(at);
        if (at == items_.size() || !IsProjectionLine(items_[at])) {
            Fail(title + " does not begin with a PROJECTION line");
        }
        const std::size_t end = Find(closing, at + 1, items_.size());
        if (end == items_.size()) Fail(std::string("there is no ") + closing + " line");
        const std::optional<std::size_t> parameters = FindParameters(at + 1, end);
        if (!parameters) Fail(title + " has no PARAMETERS line");
        for (std::size_t i = at; i < *parameters; ++i) {
            std::string item = Trim(items_[i]);
            if (!item.empty()) section.subcommands.push_back(std::move(item));
        }
        section.parametersLine = Trim(items_[*parameters]);
        for (std::size_t i = *parameters + 1; i < end; ++i) section.parameters.push_back(Trim(items_[i]));
        return end;
    }

    std::vector<std::string> items_;
    std::string source_;
};

}  // namespace

ProjectionFile ParseProjectionFile(const std::string& text, const std::string& sourceName) {
    return SectionSplitter(SplitItems(text), sourceName).Split();
}

ProjectionFile ReadProjectionFile(const std::filesystem::path& path) {
    std::string text;
    try {
        text = ReadProjectionText(path, "Projection file " + path.string());
    } catch (const EngineError& e) {
        throw EngineError(std::string(e.what()) + ".");
    }
    return ParseProjectionFile(text, path.string());
}

}  // namespace vel::prj
