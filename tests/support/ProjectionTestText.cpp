/*
 * Builds the text that projection file tests feed in and the messages they expect back. The
 * messages are assembled from resource ids through ResText, so the tests follow the wording of the
 * resources instead of repeating it.
 */
#include "tests/support/ProjectionTestText.h"

#include "resources/ResourceLibrary.h"

namespace quarnet::testing {

std::vector<std::string> ExampleLines() {
    return {"INPUT",
            "PROJECTION GEOGRAPHIC",
            "UNITS DD",
            "DATUM NAD27",
            "PARAMETERS",
            "OUTPUT",
            "PROJECTION ALBERS",
            "UNITS METERS",
            "DATUM NAD27",
            "PARAMETERS",
            "29 30 00 /* 1st standard parallel",
            "45 30 00 /* 2nd standard parallel",
            "-96 00 00 /* central meridian",
            "23 00 00 /* latitude of projection's origin",
            "0.0 /* false easting (meters)",
            "0.0 /* false northing (meters)",
            "END"};
}

// The last line gets its line end too: "A" and "B" joined with "\n" give "A\nB\n", and an empty
// list gives an empty string.
std::string JoinLines(const std::vector<std::string>& lines, const std::string& lineEnd) {
    std::string text;
    for (const auto& line : lines) text += line + lineEnd;
    return text;
}

std::string Texts(std::initializer_list<std::int32_t> ids) {
    std::string text;
    // The break depends on text already collected, so an empty first resource text puts no line
    // break before the second.
    for (auto id : ids) {
        if (!text.empty()) text += "\r\n";
        text += ResText(id);
    }
    return text;
}

std::string ValueMessage(const std::string& value, std::int32_t first, std::int32_t second) {
    return value + ResText(first) + "\r\n" + ResText(second);
}

std::string CountMessage(const std::string& projection) {
    return ResText(20021) + "\r\n" + ResText(20022) + projection + ResText(20023);
}

std::string LineMessage(const std::string& line, std::int32_t id) {
    return line + ResText(25124) + "\r\n" + ResText(id);
}

}  // namespace quarnet::testing
