/*
 * Matches a section's parameter lines to a projection's forms and turns them into numbers.
 * SelectForm picks the form by the number of lines and, where the form has a selector, by the
 * value of the first line; ReadValues then reads each line by the kind its LineSpec gives. The
 * form passed to ReadValues should be the one SelectForm chose for the same lines. Failures raise
 * an EngineError that names the projection and what was expected.
 */
#include "platform/engine/prj/ParameterValues.h"

#include <cmath>
#include <optional>
#include <set>

#include "common/AsciiCase.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/prj/SectionText.h"

namespace vel::prj {
namespace {

std::string CountsOf(const ProjectionEntry& entry) {
    // The set merges the ranges of forms that overlap and sorts them, so each count is named once.
    std::set<std::size_t> counts;
    for (const ProjectionForm& form : entry.forms) {
        for (std::size_t n = form.MinLines(); n <= form.MaxLines(); ++n) counts.insert(n);
    }
    std::string text;
    std::size_t left = counts.size();
    for (std::size_t n : counts) {
        text += std::to_string(n);
        --left;
        // Counts 2, 3 and 6 give "2, 3 or 6": two are left after the 2, one after the 3 and none
        // after the 6.
        text += left > 1 ? ", " : left == 1 ? " or " : "";
    }
    return text;
}

bool Fits(const ProjectionForm& form, std::size_t count) { return count >= form.MinLines() && count <= form.MaxLines(); }

// A form without a selector matches whatever the first line holds. With one, a first line that is
// missing or not a number does not match.
bool SelectorMatches(const ProjectionForm& form, const std::vector<std::string>& lines) {
    if (!form.selector) return true;
    const std::optional<double> value = lines.empty() ? std::nullopt : ParseNumber(WithoutComment(lines[0]));
    return value && *value == *form.selector;
}

// The phrases complete "... is not" in ReadValues' error and state the limits that ReadValue
// enforces, so the two switches have to change together.
std::string Expectation(const LineSpec& spec) {
    switch (spec.kind) {
        case LineKind::Latitude:
            return "a latitude in degrees, minutes and seconds, between -90 and 90";
        case LineKind::Longitude:
            return "a longitude in degrees, minutes and seconds, between -180 and 180";
        case LineKind::Azimuth:
            return "an angle in degrees, minutes and seconds, between -360 and 360";
        case LineKind::Radius:
            return "a radius in meters, or 0";
        case LineKind::Integer:
            return "a whole number";
        case LineKind::Word:
            return std::string("one of ") + spec.words;
        default:
            return "a number";
    }
}

std::optional<double> AngleWithin(const std::string& text, double limit) {
    const std::optional<double> angle = ParseDms(text);
    // The limit itself is accepted: with a limit of 90, 90 passes and 90 degrees 30 minutes does
    // not.
    if (!angle || std::fabs(*angle) > limit) return std::nullopt;
    return angle;
}

// The value of a word is its position in the list, from 0, so reordering a spec's words changes
// what sections mean. The text is raised to upper case, so the list must be in upper case.
std::optional<double> WordIndex(const std::string& text, const char* words) {
    const std::vector<std::string> accepted = Words(words);
    for (std::size_t i = 0; i < accepted.size(); ++i) {
        if (AsciiUpper(text) == accepted[i]) return static_cast<double>(i);
    }
    return std::nullopt;
}

std::optional<double> ReadValue(const LineSpec& spec, const std::string& text) {
    std::optional<double> number = ParseNumber(text);
    switch (spec.kind) {
        case LineKind::Latitude:
            return AngleWithin(text, 90);
        case LineKind::Longitude:
            return AngleWithin(text, 180);
        case LineKind::Azimuth:
            return AngleWithin(text, 360);
        case LineKind::Radius:
            // Zero is allowed, as it asks for the datum's spheroid instead of a sphere.
            return number && *number >= 0 ? number : std::nullopt;
        case LineKind::Integer:
            // Tests the value, not the spelling: 12.0 passes and 12.5 does not.
            return number && *number == std::floor(*number) ? number : std::nullopt;
        case LineKind::Word:
            return WordIndex(text, spec.words);
        case LineKind::Unused:
            // An unused line is accepted whatever it holds.
            return 0.0;
        default:
            return number;
    }
}

}  // namespace

const ProjectionForm& SelectForm(const ProjectionEntry& entry, const std::vector<std::string>& lines) {
    const ProjectionForm* fitting = nullptr;
    for (const ProjectionForm& form : entry.forms) {
        if (!Fits(form, lines.size())) continue;
        // Remembers that the count suited some form, so that the errors below can tell a wrong
        // selector from a wrong number of lines.
        if (!fitting) fitting = &form;
        if (!SelectorMatches(form, lines)) continue;
        // Tested after the selector, so a form that cannot be expressed raises its reason only
        // when the section really picks it.
        if (form.refusal) {
            throw EngineError(std::string("the projection ") + entry.name + " cannot be expressed: " + form.refusal);
        }
        return form;
    }
    if (fitting) {
        throw EngineError(std::string("the projection ") + entry.name + ": the first of its " +
                          std::to_string(lines.size()) + " parameter lines, " + lines[0] +
                          ", picks a form that takes another number of lines");
    }
    throw EngineError(std::string("the projection ") + entry.name + " takes " + CountsOf(entry) +
                      " parameter lines, the section has " + std::to_string(lines.size()));
}

std::vector<ParameterValue> ReadValues(const ProjectionEntry& entry, const ProjectionForm& form,
                                       const std::vector<std::string>& lines) {
    std::vector<ParameterValue> values;
    for (std::size_t i = 0; i < form.lines.size(); ++i) {
        const LineSpec& spec = form.lines[i];
        // Optional lines left off the end still get an entry, with empty text and the value 0, so
        // the result has one value for each line of the form and can be indexed by position.
        if (i >= lines.size()) {
            values.push_back({&spec, "", 0});
            continue;
        }
        const std::string text = WithoutComment(lines[i]);
        const std::optional<double> value = ReadValue(spec, text);
        if (!value) {
            throw EngineError(std::string("the projection ") + entry.name + ", parameter line " + std::to_string(i + 1) +
                              " (" + spec.what + "): " + lines[i] + " is not " + Expectation(spec));
        }
        // The value keeps a pointer to the form's line, so the form must outlive the result.
        values.push_back({&spec, text, *value});
    }
    return values;
}

}  // namespace vel::prj
