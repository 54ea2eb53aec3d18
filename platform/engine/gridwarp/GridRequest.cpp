/*
 * Turns the words of a PROJECT GRID line into a request, raising EngineError at the first thing it
 * cannot accept. Arguments start at word 1; the optional ones from word 4 on keep the request's
 * defaults when they are left off or given as #.
 */
#include "platform/engine/gridwarp/GridRequest.h"

#include <charconv>
#include <cmath>

#include "common/AsciiCase.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/base/EngineText.h"

namespace vel {
namespace {

// The length is tested first, so the word is only read when it exists. With # as word 4 and 30 as
// word 5 the method keeps its default and the cell size is 30.
bool IsUnset(const std::vector<std::string>& words, std::size_t index) {
    return index >= words.size() || words[index] == "#";
}

// Engine lines write numbers with a decimal point, whatever the user's locale.
double ParseNumber(const std::string& word, const char* what) {
    double value = 0;
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character that does not fit and accepts inf and nan, hence the
    // further tests: 30m and nan are both refused.
    if (ec != std::errc() || ptr != word.data() + word.size() || !std::isfinite(value)) {
        throw EngineError(std::string("Project: the ") + what + " " + word + " is not a number.");
    }
    return value;
}

Resampling ParseMethod(const std::string& word) {
    const std::string method = AsciiUpper(word);
    if (method == "NEAREST") return Resampling::Nearest;
    if (method == "BILINEAR") return Resampling::Bilinear;
    if (method == "CUBIC") return Resampling::Cubic;
    throw EngineError("Project: unknown resampling method " + word + "; use NEAREST, BILINEAR or CUBIC.");
}

}  // namespace

GridRequest GridRequest::FromWords(const std::vector<std::string>& words) {
    if (words.size() < 4 || words.size() > 8) {
        throw EngineError("Usage: PROJECT GRID <in_grid> <out_grid> <projection_file> {NEAREST | BILINEAR | CUBIC} "
                          "{out_cellsize} {x_register y_register}");
    }
    GridRequest request;
    request.input = words[1];
    request.output = words[2];
    request.projectionFile = words[3];
    if (!IsUnset(words, 4)) request.resampling = ParseMethod(words[4]);
    if (!IsUnset(words, 5)) {
        request.cellSize = ParseNumber(words[5], "cell size");
        if (*request.cellSize <= 0) throw EngineError("Project: the cell size " + words[5] + " is not greater than 0.");
    }
    // From here on word 6 speaks for both coordinates, and whoever uses the request may test
    // registerX alone.
    if (IsUnset(words, 6) != IsUnset(words, 7)) {
        throw EngineError("Project: a registration point needs both its X and its Y coordinate.");
    }
    if (!IsUnset(words, 6)) {
        request.registerX = ParseNumber(words[6], "X registration coordinate");
        request.registerY = ParseNumber(words[7], "Y registration coordinate");
    }
    return request;
}

const char* GridRequest::MethodName(Resampling resampling) {
    switch (resampling) {
        case Resampling::Bilinear: return "BILINEAR";
        case Resampling::Cubic: return "CUBIC";
        // Nearest leaves the switch for the return below, which also gives the function a result
        // on every path.
        case Resampling::Nearest: break;
    }
    return "NEAREST";
}

}  // namespace vel
