/*
 * Judges the parameter lines of a projection section by its name. Projections with a fixed layout
 * are looked up in a table of line checks, while the others go to code that reads a selector, a
 * keyword or the line count first. Both ways end in CheckLine, which hands a line to the check for
 * its kind. A failed check shows one warning and its false result travels straight back to the
 * caller, whereas a section that cannot be judged raises ToolError instead.
 */
#include "projection/ParameterRules.h"

#include <cmath>

#include "common/AsciiText.h"
#include "common/NumberService.h"
#include "common/TextHelpers.h"
#include "common/ToolError.h"
#include "resources/ResourceLibrary.h"
#include "ui/MessageBoxService.h"
#include "ui/WarningBox.h"

namespace quarnet {
namespace {

using LineKind = ParameterRules::LineKind;
using LineCheck = ParameterRules::LineCheck;

constexpr int kWrongCount = 20021;
constexpr int kNotValidParameter = 25124;
constexpr int kOneSpaceOnly = 20060;
constexpr int kLatitudeRange = 20057;
constexpr int kLongitudeRange = 20058;
constexpr int kViewMessage = 20053;
// Shares the id of the general text on purpose of the comparison in CheckKeyword, which then shows
// that text once instead of twice.
constexpr int kPoleMessage = kNotValidParameter;

// Line checks shared by several rules.
constexpr LineCheck StandardParallel(int line) { return {line, LineKind::Angle, 20044, 90}; }
// The limit does double duty: it bounds the first word of the angle and also picks the range
// message in CheckAngle.
constexpr LineCheck CentralMeridian(int line) { return {line, LineKind::Angle, 20045, 180}; }
constexpr LineCheck OriginLatitude(int line) { return {line, LineKind::Angle, 20046, 90}; }
// Number checks ignore the limit, so the 0 here does not restrict the value.
constexpr LineCheck FalseOffset(int line) { return {line, LineKind::Number, 20047, 0}; }
// Differs from CentralMeridian only in the message shown for a word that is not numeric.
constexpr LineCheck CentralMeridianLongitude(int line) { return {line, LineKind::Angle, 20048, 180}; }
constexpr LineCheck SphereRadius(int line) { return {line, LineKind::Number, 20049, 0}; }
constexpr LineCheck CenterLongitude(int line) { return {line, LineKind::Angle, 20050, 180}; }
constexpr LineCheck CenterLatitude(int line) { return {line, LineKind::Angle, 20051, 90}; }
constexpr LineCheck ScaleFactor(int line) { return {line, LineKind::Number, 20054, 0}; }

// The rules with a fixed count and fixed lines.
struct FixedRule {
    std::vector<std::string> names;  // upper case
    std::size_t count;
    std::vector<LineCheck> checks;
};

// Built on the first call and kept, so pointers to its rules stay valid. The order of the checks
// within a rule decides which bad line is reported first.
const std::vector<FixedRule>& FixedRules() {
    static const std::vector<FixedRule> rules = {
        {{"ALBERS", "LAMBERT"},
         6,
         {StandardParallel(1), StandardParallel(2), CentralMeridian(3), OriginLatitude(4), FalseOffset(5),
          FalseOffset(6)}},
        {{"LAMBERT AZIMUTH", "AZIMUTHAL", "ORTHOGRAPHIC", "GNOMONIC"},
         5,
         {SphereRadius(1), CenterLongitude(2), CenterLatitude(3), FalseOffset(4), FalseOffset(5)}},
        {{"MERCATOR", "POLAR"},
         4,
         {CentralMeridianLongitude(1), {2, LineKind::Angle, 20059, 90}, FalseOffset(3), FalseOffset(4)}},
        {{"TRANSVERSE"},
         5,
         {ScaleFactor(1), CentralMeridianLongitude(2), OriginLatitude(3), FalseOffset(4), FalseOffset(5)}},
        {{"POLYCONIC"}, 4, {CenterLongitude(1), CenterLatitude(2), FalseOffset(3), FalseOffset(4)}},
        {{"ROBINSON"}, 3, {CentralMeridianLongitude(1), FalseOffset(2), FalseOffset(3)}},
        {{"UPS"}, 1, {{1, LineKind::Pole, kPoleMessage, 0}}},
    };
    return rules;
}

// Compares exactly, so the caller must pass the name trimmed and in upper case. Null means that
// the projection has no fixed rule, not that it is refused.
const FixedRule* FindFixedRule(const std::string& name) {
    for (const auto& rule : FixedRules()) {
        for (const auto& ruleName : rule.names) {
            if (ruleName == name) return &rule;
        }
    }
    return nullptr;
}

// The value of an angle line: the text before any comment, trimmed, with runs
// of blanks made single.
std::string CleanAngleLine(const std::string& line) {
    const std::size_t comment = line.find("/*");
    return CollapseSpaces(TrimBlanks(comment == std::string::npos ? line : line.substr(0, comment)));
}

}  // namespace

void ParameterRules::Warn(const std::string& text) const { ShowWarning(boxes_, text, kValidationWarningTitleId); }

bool ParameterRules::ValidateProjectionParameters(const std::string& projectionName,
                                                  const std::vector<std::string>& parameterLines) const {
    const std::string name = ToUpperAscii(TrimBlanks(projectionName));
    if (const FixedRule* rule = FindFixedRule(name)) {
        // The count is settled before any line is read, because CheckLine throws for a missing
        // line where a wrong count should only warn.
        if (parameterLines.size() != rule->count) return RefuseCount();
        return RunChecks(parameterLines, rule->checks);
    }
    if (name == "UTM") {
        // Two lines stand for a geographic point in place of a zone.
        if (parameterLines.size() != 2) return true;
        // The first line may reach 180 degrees either way, the second only 90, so their order
        // matters.
        return RunChecks(parameterLines, {{1, LineKind::Angle, 20055, 180}, {2, LineKind::Angle, 20056, 90}});
    }
    if (name == "STEREOGRAPHIC") return CheckStereographic(parameterLines);
    if (name == "EQUIDISTANT") return CheckEquidistant(parameterLines);
    if (name == "SIMPLE_CONIC") return CheckSimpleConic(parameterLines);
    return true;
}

bool ParameterRules::CheckStereographic(const std::vector<std::string>& lines) const {
    // Exactly 2 selects the form with a view keyword; any other number selects the form with a
    // sphere radius.
    if (ReadSelector(lines, "Stereographic") == 2) {
        if (!RunChecks(lines, {CentralMeridianLongitude(2), OriginLatitude(3), {4, LineKind::View, kViewMessage, 0}})) {
            return false;
        }
        const bool equatorial = ToUpperAscii(TrimBlanks(lines.at(3))) == "EQUATORIAL";
        return CheckLine(lines, equatorial ? ScaleFactor(5) : StandardParallel(5));
    }
    return RunChecks(lines, {SphereRadius(2), CenterLongitude(3), CenterLatitude(4), FalseOffset(5), FalseOffset(6)});
}

bool ParameterRules::CheckEquidistant(const std::vector<std::string>& lines) const {
    // With four or five lines present, none of the line numbers used below can be missing.
    if (lines.size() != 4 && lines.size() != 5) return RefuseCount();
    const bool oneParallel = ReadSelector(lines, "Equidistant") == 1;
    if (!RunChecks(lines, {CentralMeridian(3), OriginLatitude(4), StandardParallel(1)})) return false;
    return oneParallel || CheckLine(lines, StandardParallel(2));
}

bool ParameterRules::CheckSimpleConic(const std::vector<std::string>& lines) const {
    const bool oneParallel = ReadSelector(lines, "Simple_Conic") == 1;
    if (!RunChecks(lines, {CentralMeridian(2), OriginLatitude(3), StandardParallel(4)})) return false;
    return oneParallel || CheckLine(lines, StandardParallel(5));
}

// Throws rather than warns, since the caller cannot choose between its layouts without a numeric
// first line.
double ParameterRules::ReadSelector(const std::vector<std::string>& lines, const std::string& projection) const {
    if (lines.empty()) throw ToolError("The " + projection + " parameters have no first line.");
    if (!numbers_.IsNumeric(lines.front())) {
        throw ToolError("The first " + projection + " parameter \"" + lines.front() + "\" is not a number.");
    }
    return numbers_.ToDouble(lines.front());
}

// Stops at the first failure, which keeps the user to a single warning. Checks run in list order,
// which need not be line order.
bool ParameterRules::RunChecks(const std::vector<std::string>& lines, const std::vector<LineCheck>& checks) const {
    for (const auto& check : checks) {
        if (!CheckLine(lines, check)) return false;
    }
    return true;
}

bool ParameterRules::CheckLine(const std::vector<std::string>& lines, const LineCheck& check) const {
    // Testing for values below 1 first keeps a negative number from turning into a huge unsigned
    // one in the cast.
    if (check.line < 1 || static_cast<std::size_t>(check.line) > lines.size()) {
        throw ToolError("The projection parameters have no line " + std::to_string(check.line) + ".");
    }
    const std::string& line = lines[static_cast<std::size_t>(check.line) - 1];
    switch (check.kind) {
        case LineKind::Angle: return CheckAngle(line, check.messageId, check.limit);
        case LineKind::Number: return CheckNumber(line, check.messageId);
        case LineKind::View: return CheckKeyword(line, {"EQUATORIAL", "NORTHPOLE", "SOUTHPOLE"}, check.messageId);
        case LineKind::Pole: return CheckKeyword(line, {"NORTHPOLE", "SOUTHPOLE"}, check.messageId);
    }
    // Each of the four kinds returns above, so only a value outside the enumeration gets here.
    return true;
}

bool ParameterRules::CheckAngle(const std::string& line, int messageId, int limit) const {
    const std::string value = CleanAngleLine(line);
    const int words = CountWords(value, " ");
    // Runs of blanks are already single, so a fourth word is real text and not an empty piece
    // between two blanks.
    if (words > 3) {
        Warn(line + ResText(kNotValidParameter) + kMessageLineBreak + ResText(messageId) +
                                kMessageLineBreak + ResText(kOneSpaceOnly));
        return false;
    }
    for (int w = 1; w <= words; ++w) {
        const std::string word = GetWord(value, w, " ");
        if (!numbers_.IsNumeric(word)) return RefuseLine(line, messageId);
        // Only the first word is measured, by its absolute value: with a limit of 90, both 90 and
        // -90 pass and -91 fails. The later words need only be numeric.
        if (w == 1 && std::fabs(numbers_.ToDouble(word)) > limit) {
            return RefuseLine(line, limit == 90 ? kLatitudeRange : kLongitudeRange);
        }
    }
    return true;
}

bool ParameterRules::CheckNumber(const std::string& line, int messageId) const {
    // Only the text up to the first blank is tested, so a remark after the number does not matter.
    if (numbers_.IsNumeric(GetWord(line, 1, " "))) return true;
    return RefuseLine(line, messageId);
}

bool ParameterRules::CheckKeyword(const std::string& line, const std::vector<std::string>& allowed,
                                  int messageId) const {
    // The whole trimmed line must equal a keyword, in any case, so extra text after it is refused.
    const std::string word = ToUpperAscii(TrimBlanks(line));
    for (const auto& keyword : allowed) {
        if (word == keyword) return true;
    }
    if (messageId == kPoleMessage) {
        Warn(line + ResText(kNotValidParameter));
        return false;
    }
    return RefuseLine(line, messageId);
}

// Quotes no line, because the fault lies in the section as a whole; the constant false lets
// callers return the call directly.
bool ParameterRules::RefuseCount() const {
    Warn(ResText(kWrongCount));
    return false;
}

bool ParameterRules::RefuseLine(const std::string& line, int messageId) const {
    Warn(line + ResText(kNotValidParameter) + kMessageLineBreak + ResText(messageId));
    return false;
}

}  // namespace quarnet
