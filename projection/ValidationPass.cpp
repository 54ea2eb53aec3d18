/*
 * Checks the items of a projection file from top to bottom and stops at the first broken rule with
 * one warning. Run moves a single index through the input section and then the output section:
 * head, subcommand lines, PARAMETERS, parameter lines. The checks share the caller's
 * ValidationState: subcommand checks set the zone flags and the datum count, which the parameter
 * checks and the closing datum test read. A section's subcommands must therefore be checked before
 * its parameters, and the zone flags cleared between sections. A failed check returns false
 * through Refuse, and its callers hand that false up without a second warning.
 */
#include "projection/ValidationPass.h"

#include "common/AsciiText.h"
#include "common/NumberService.h"
#include "common/TextHelpers.h"
#include "projection/KeywordTables.h"
#include "projection/ValidationState.h"
#include "resources/ResourceLibrary.h"
#include "ui/MessageBoxService.h"
#include "ui/WarningBox.h"

namespace quarnet {
namespace {

// The shortest layout that can pass is INPUT, PROJECTION, UNITS, PARAMETERS, OUTPUT, PROJECTION,
// UNITS, PARAMETERS, END, for projections that accept no parameter lines. The limit also
// guarantees that items[0] and items[1] exist when Run reads them.
constexpr std::size_t kFewestItems = 9;

// Resource ids of the pass's messages.
constexpr int kIncompleteReview = 20015;
constexpr int kNoInput = 125;
constexpr int kNoOutput = 126;
constexpr int kNotValidProjection = 20016;
constexpr int kReviewProjections = 20017;
constexpr int kNoInputUnits = 20018;
constexpr int kReviewExamples = 20019;
constexpr int kIncomplete = 20020;
constexpr int kWrongCount = 20021;
constexpr int kReviewParametersOfThe = 20022;
constexpr int kProjectionSuffix = 20023;
constexpr int kNoOutputUnits = 20024;
constexpr int kNotValidDatum = 20026;
constexpr int kReviewDatums = 20027;
constexpr int kNotValidSpheroid = 20028;
constexpr int kReviewSpheroids = 20029;
constexpr int kNotValidUnit = 20030;
constexpr int kReviewUnits = 20031;
constexpr int kNotValidQuadrant = 20032;
constexpr int kReviewQuadrants = 20033;
constexpr int kUtmZoneRange = 20034;
// A FIPSZONE is checked as a state plane zone by its FIPS code (0101 Alabama
// East), a ZONE of any other section than UTM in the zones' own numbering,
// which the engine reads as GDAL does (3101 Alabama East to 6401 Michigan
// South).
constexpr const char* kFipszoneRule = "state";
constexpr int kFirstFipsCode = 101;
constexpr int kLastFipsCode = 6099;
constexpr int kFirstZoneNumber = 3101;
constexpr int kLastZoneNumber = 6401;
constexpr int kStateplaneZoneInvalid = 20035;
constexpr int kReviewStateplaneZones = 20036;
constexpr int kInputFipszoneNotNumeric = 20037;
constexpr int kInputZoneNotNumeric = 20038;
constexpr int kOutputFipszoneNotNumeric = 20039;
constexpr int kOutputZoneNotNumeric = 20040;
constexpr int kDatumPair = 20041;
constexpr int kStateplaneNeedsZone = 20042;
constexpr int kUtmNeedsZone = 20043;

// The one message of the pass that the resource library does not hold.
constexpr const char* kInputParametersMissing = "The input parameters keyword is missing. Please correct the file.";

// Matches anywhere in the item, even inside a longer word: ZONE is found in FIPSZONE. Callers have
// to rule out such overlaps themselves.
bool Contains(const std::string& item, const char* keyword) {
    return FindIgnoreCase(item, keyword) != std::string::npos;
}

// The whole trimmed line must equal the keyword, so a line with further text after PARAMETERS,
// OUTPUT or END does not close a section.
bool IsKeywordLine(const std::string& item, const char* keyword) {
    return EqualsIgnoreCase(TrimBlanks(item), keyword);
}

// The argument of a subcommand: everything after the keyword, trimmed.
std::string ValueOf(const std::string& upperItem, const char* keyword) {
    return TrimBlanks(GetTextAfter(upperItem, keyword));
}

// The trimmed items after the PARAMETERS item at index, up to the item equal to
// the closing keyword; index ends on that item. False when the items end first.
bool CollectParameterLines(const std::vector<std::string>& items, std::size_t& index, const char* closingKeyword,
                           std::vector<std::string>& lines) {
    // The index arrives on the PARAMETERS item, so it is advanced before the first read. For
    // PARAMETERS, a, b, OUTPUT the result is the two lines a and b, with index on OUTPUT. Blank
    // items are collected as well and count as parameter lines.
    for (++index; index < items.size() && !IsKeywordLine(items[index], closingKeyword); ++index) {
        lines.push_back(TrimBlanks(items[index]));
    }
    return index < items.size();
}

}  // namespace

// Only references to the tables, state, boxes and number service are kept, so all four must
// outlive the pass.
ValidationPass::ValidationPass(const KeywordTables& tables, ValidationState& state, MessageBoxService& boxes,
                               const NumberService& numbers, Mode mode)
    : tables_(tables), state_(state), boxes_(boxes), numbers_(numbers), mode_(mode), rules_(boxes, numbers) {}

bool ValidationPass::Run(const std::vector<std::string>& items) {
    // The count runs over both sections of one run. A count left by an earlier run or by a direct
    // call of CheckDatum would upset the pair test at the end.
    state_.DatumCount = 0;
    if (items.size() < kFewestItems) return Refuse({kIncompleteReview});
    if (!Contains(items[0], "Input") || !Contains(items[1], "Projection")) return Refuse({kNoInput});

    // Input section.
    std::string inputCounts;
    // The name goes straight into the caller's state, so it stays there even when a later check
    // refuses the file.
    if (!TakeProjection(items[1], state_.InputProjection, inputCounts)) return false;
    // The flags describe one section. Without this, a zone accepted earlier would satisfy a
    // section that names none; the output section clears them again for the same reason.
    ClearZoneFlags();
    std::size_t index = 2;
    if (!CheckSubcommands(items, index, Section::Input, state_.InputProjection)) return false;
    std::vector<std::string> inputLines;
    if (!CollectParameterLines(items, index, "output", inputLines)) return Refuse({kIncomplete, kReviewExamples});
    if (!CheckParameters(state_.InputProjection, inputCounts, inputLines)) return false;

    // Output section: its head is the item after OUTPUT.
    if (++index >= items.size()) return Refuse({kIncomplete, kReviewExamples});
    if (!Contains(items[index], "Projection")) return Refuse({kNoOutput});
    std::string outputCounts;
    if (!TakeProjection(items[index], state_.OutputProjection, outputCounts)) return false;
    ClearZoneFlags();
    if (++index >= items.size()) return Refuse({kIncomplete, kReviewExamples});
    if (!CheckSubcommands(items, index, Section::Output, state_.OutputProjection)) return false;
    std::vector<std::string> outputLines;
    if (!CollectParameterLines(items, index, "end", outputLines)) return Refuse({kIncomplete, kReviewExamples});
    if (!CheckParameters(state_.OutputProjection, outputCounts, outputLines)) return false;

    // Zero or two datums pass, but a single one is refused because it has no counterpart. The
    // count is reset first, so the refused run does not leave a 1 behind in the state.
    if (state_.DatumCount == 1) {
        state_.DatumCount = 0;
        return Refuse({kDatumPair});
    }
    return true;
}

// The projection of a section head: found in the table, it gives the name as
// the table spells it and the accepted parameter counts.
bool ValidationPass::TakeProjection(const std::string& item, std::string& name, std::string& counts) {
    const std::string value = ToUpperAscii(TrimBlanks(GetTextAfter(item, "Projection")));
    const auto position = KeywordTables::Find(tables_.Projections, value);
    if (!position) {
        return Refuse(value + ResText(kNotValidProjection) + kMessageLineBreak + ResText(kReviewProjections));
    }
    name = tables_.Projections[*position];
    // Projections and PrjParameters are parallel: entry n of one belongs to entry n of the other.
    // The size test keeps a shorter PrjParameters from being read past its end.
    counts = *position < tables_.PrjParameters.size() ? tables_.PrjParameters[*position] : std::string();
    return true;
}

// Checks the subcommand lines from index up to the PARAMETERS line; on
// success index is at that line.
bool ValidationPass::CheckSubcommands(const std::vector<std::string>& items, std::size_t& index, Section section,
                                      const std::string& projection) {
    // Set by any accepted UNITS line of this section and tested only after the loop, so UNITS may
    // stand anywhere before PARAMETERS.
    bool hasUnits = false;
    for (; index < items.size() && !IsKeywordLine(items[index], "parameters"); ++index) {
        // Reaching OUTPUT here means the input section has no PARAMETERS line. Without this test
        // the loop would run on into the output section and take its lines, and its PARAMETERS,
        // for the input's.
        if (section == Section::Input && IsKeywordLine(items[index], "output")) return Refuse(kInputParametersMissing);
        if (!CheckSubcommand(items[index], section, projection, hasUnits)) return false;
    }
    // Tested before the end of the items, so a section that lacks both UNITS and PARAMETERS gets
    // the message about units.
    if (!hasUnits) return Refuse({section == Section::Input ? kNoInputUnits : kNoOutputUnits, kReviewExamples});
    if (index >= items.size()) return Refuse({kIncomplete, kReviewExamples});
    // Nothing after PARAMETERS.
    if (index + 1 >= items.size()) return Refuse({kIncomplete, kReviewExamples});
    return true;
}

// A line is checked for every inspected keyword it holds, in a fixed order.
bool ValidationPass::CheckSubcommand(const std::string& item, Section section, const std::string& projection,
                                     bool& hasUnits) {
    const std::string upper = ToUpperAscii(item);
    // The datum is counted as soon as it is accepted, before the other keywords of the same line
    // are checked.
    if (Contains(upper, "DATUM") && !CheckDatum(ValueOf(upper, "DATUM"))) return false;
    // ZUNITS contains UNITS, so it is excluded here: a ZUNITS line is neither looked up in the
    // units table nor accepted as the section's UNITS line.
    if (Contains(upper, "UNITS") && !Contains(upper, "ZUNITS")) {
        if (!CheckUnits(ValueOf(upper, "UNITS"))) return false;
        hasUnits = true;
    }
    if (Contains(upper, "SPHEROID") && !CheckSpheroid(ValueOf(upper, "SPHEROID"))) return false;
    if (Contains(upper, "QUADRANT") && !CheckQuadrant(ValueOf(upper, "QUADRANT"))) return false;
    const bool input = section == Section::Input;
    // This has to come before the ZONE test, because FIPSZONE contains ZONE and would otherwise be
    // checked against the projection's own zone range.
    if (Contains(upper, "FIPSZONE")) {
        // A FIPS zone is always a state plane zone.
        return CheckZoneValue(ValueOf(upper, "FIPSZONE"), input ? kInputFipszoneNotNumeric : kOutputFipszoneNotNumeric,
                              kFipszoneRule);
    }
    if (Contains(upper, "ZONE")) {
        return CheckZoneValue(ValueOf(upper, "ZONE"), input ? kInputZoneNotNumeric : kOutputZoneNotNumeric,
                              projection);
    }
    return true;
}

bool ValidationPass::CheckZoneValue(const std::string& value, int notNumericId, const std::string& ruleName) {
    // Text that is not a number gets its own message here, before the conversion, which expects a
    // number.
    if (!numbers_.IsNumeric(value)) return Refuse({notNumericId});
    return CheckZone(ruleName, numbers_.ToInteger(value));
}

bool ValidationPass::CheckParameters(const std::string& projection, const std::string& counts,
                                     const std::vector<std::string>& lines) {
    // The order matters: CheckParameterCount lets a UTM section without a zone through because
    // CheckZoneRequirement has already held it to two lines. The short circuit also keeps a failed
    // section to one warning.
    return CheckZoneRequirement(projection, lines.size()) && CheckParameterCount(projection, counts, lines.size()) &&
           rules_.ValidateProjectionParameters(projection, lines);
}

bool ValidationPass::CheckZoneRequirement(const std::string& projection, std::size_t lineCount) {
    const std::string name = ToUpperAscii(projection);
    // Either a valid FIPSZONE or a valid ZONE line in this section sets the flag.
    if (name == "STATEPLANE" && !state_.StateplaneZoneValid) return Refuse({kStateplaneNeedsZone});
    // A UTM section may leave out its zone only when it has exactly two lines. A FIPSZONE line
    // does not help here, since it sets the state plane flag and not the UTM one.
    if (name == "UTM" && !state_.UtmZoneValid && lineCount != 2) return Refuse({kUtmNeedsZone});
    return true;
}

bool ValidationPass::CheckParameterCount(const std::string& projection, const std::string& counts,
                                         std::size_t lineCount) {
    // Without a zone, a UTM section's two lines are a point, not parameters.
    if (ToUpperAscii(projection) == "UTM" && !state_.UtmZoneValid) return true;
    // The counts are a comma-separated list of alternatives, with words numbered from 1. For "4,5"
    // and five lines, the first word fails, the second matches and the section passes.
    const int accepted = CountWords(counts, ",");
    for (int i = 1; i <= accepted; ++i) {
        if (numbers_.ToInteger(GetWord(counts, i, ",")) == static_cast<std::int64_t>(lineCount)) return true;
    }
    return Refuse(ResText(kWrongCount) + kMessageLineBreak + ResText(kReviewParametersOfThe) + projection +
                  ResText(kProjectionSuffix));
}

bool ValidationPass::CheckDatum(const std::string& value) {
    if (!CheckKeyword(tables_.Datums, value, kNotValidDatum, kReviewDatums)) return false;
    // Counted only after the table lookup succeeds, so a refused datum never adds to the pair.
    ++state_.DatumCount;
    return true;
}

bool ValidationPass::CheckSpheroid(const std::string& value) {
    return CheckKeyword(tables_.Spheroids, value, kNotValidSpheroid, kReviewSpheroids);
}

bool ValidationPass::CheckUnits(const std::string& value) {
    return CheckKeyword(tables_.Units, value, kNotValidUnit, kReviewUnits);
}

bool ValidationPass::CheckQuadrant(const std::string& value) {
    return CheckKeyword(tables_.Quadrants, value, kNotValidQuadrant, kReviewQuadrants);
}

bool ValidationPass::CheckKeyword(const std::vector<std::string>& table, const std::string& value, int notValidId,
                                  int reviewId) {
    // The four keyword checks share this lookup; a refused value is put at the front of the
    // message so the user sees which word to correct.
    if (KeywordTables::Find(table, value)) return true;
    return Refuse(value + ResText(notValidId) + kMessageLineBreak + ResText(reviewId));
}

bool ValidationPass::CheckZone(const std::string& projectionName, std::int32_t zone) {
    // In File mode the name must be exactly UTM, while Builder mode ignores case and surrounding
    // blanks. Any other name falls through to the state plane ranges.
    const bool utm = mode_ == Mode::Builder ? ToUpperAscii(TrimBlanks(projectionName)) == "UTM" : projectionName == "UTM";
    if (utm) {
        if (zone < 1 || zone > 60) return Refuse({kUtmZoneRange});
        state_.UtmZoneValid = true;
        return true;
    }
    // The rule name picks the numbering. Zone 101 passes for a FIPSZONE line (101 to 6099) but is
    // refused for a ZONE line, where the lowest number is 3101.
    const bool fipsCode = projectionName == kFipszoneRule;
    const int first = fipsCode ? kFirstFipsCode : kFirstZoneNumber;
    const int last = fipsCode ? kLastFipsCode : kLastZoneNumber;
    // Both limits are inclusive, and only the range is tested: a number between them passes
    // without being looked up in a list of zones.
    if (zone < first || zone > last) return Refuse({kStateplaneZoneInvalid, kReviewStateplaneZones});
    state_.StateplaneZoneValid = true;
    return true;
}

void ValidationPass::ClearZoneFlags() {
    state_.UtmZoneValid = false;
    state_.StateplaneZoneValid = false;
}

// Always returns false, so a check can show its warning and fail in a single return statement.
bool ValidationPass::Refuse(const std::string& text) {
    ShowWarning(boxes_, text, kValidationWarningTitleId);
    return false;
}

bool ValidationPass::Refuse(std::initializer_list<std::int32_t> resourceIds) {
    ShowWarningTexts(boxes_, resourceIds, kValidationWarningTitleId);
    return false;
}

}  // namespace quarnet
