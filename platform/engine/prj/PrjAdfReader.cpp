/*
 * Finds a dataset's prj.adf, reads it, and tells its two forms apart. The text passes between
 * these steps as a plain string, with no shared state. PrjAdfSection does not look for well-known
 * text, which it would file as subcommands, so IsWellKnownTextForm has to be asked first.
 */
#include "platform/engine/prj/PrjAdfReader.h"

#include <sstream>
#include <vector>

#include "common/AsciiCase.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/prj/ProjectionFileText.h"
#include "platform/engine/prj/SectionText.h"

namespace vel::prj {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> NonBlankLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        std::string trimmed = Trim(line);
        if (!trimmed.empty()) lines.push_back(std::move(trimmed));
    }
    return lines;
}

// Compares the keyword alone, so semi-axes written after it do not matter.
bool IsParametersLine(const std::string& line) { return SplitKeywordLine(line).keyword == "PARAMETERS"; }

}  // namespace

std::optional<fs::path> FindPrjAdf(const fs::path& dataset) {
    std::error_code ec;
    // With `ec`, a folder that cannot be opened gives a loop of no entries, and so nothing,
    // instead of an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(dataset, ec)) {
        if (AsciiUpper(entry.path().filename().string()) == "PRJ.ADF") return entry.path();
    }
    return std::nullopt;
}

std::string ReadPrjAdfText(const fs::path& prjAdf) {
    return ReadProjectionText(prjAdf, prjAdf.string(), false);
}

bool IsWellKnownTextForm(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return false;
    // Eight characters are enough for the longest keyword, LOCAL_CS; the rest of the text is not
    // needed.
    const std::string start = AsciiUpper(text.substr(first, 8));
    for (const char* keyword : {"GEOGCS", "PROJCS", "LOCAL_CS", "COMPD_CS", "GEOCCS"}) {
        if (start.rfind(keyword, 0) == 0) return true;
    }
    return false;
}

ProjectionSection PrjAdfSection(const std::string& text) {
    const std::vector<std::string> lines = NonBlankLines(text);
    if (lines.empty()) throw EngineError("it is empty");
    ProjectionSection section;
    std::size_t i = 0;
    for (; i < lines.size() && !IsParametersLine(lines[i]); ++i) section.subcommands.push_back(lines[i]);
    // Without a Parameters line every line is a subcommand, and parametersLine and parameters stay
    // empty.
    if (i == lines.size()) return section;
    section.parametersLine = lines[i];
    section.parameters.assign(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, lines.end());
    return section;
}

}  // namespace vel::prj
