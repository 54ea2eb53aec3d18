/*
 * Reads the subcommand lines of one section into a SectionFields. ReadSectionFields passes the
 * lines in order to a FieldReader, which picks a setter by the keyword and writes straight into
 * the fields being built. The separate parametersLine goes through the same SetAxes as a
 * PARAMETERS subcommand, so the two are checked against each other. A refusal leaves as an
 * EngineError, so the caller gets complete fields or none.
 */
#include "platform/engine/prj/SectionFields.h"

#include <map>

#include "common/AsciiCase.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/prj/SectionText.h"

namespace vel::prj {
namespace {

// Subcommands that say nothing about the coordinate system: the commands that
// use them read them from the file themselves.
bool IsIgnored(const std::string& keyword) {
    return keyword == "DENSIFY" || keyword == "GENERALIZE" || keyword == "FORMAT";
}

// An empty field means not given yet, so an empty value is refused before it could be stored and
// let a second line pass. The comparison is of text: ZONE 10 after ZONE 10.0 counts as a
// contradiction.
void SetOnce(std::string& field, const std::string& keyword, const std::string& value) {
    if (value.empty()) throw EngineError(keyword + " has no value");
    if (!field.empty() && field != value) {
        throw EngineError(keyword + " is given twice, as " + field + " and as " + value);
    }
    field = value;
}

double ShiftValue(const std::string& keyword, const std::string& value) {
    const std::optional<double> number = ParseNumber(value);
    if (!number) throw EngineError(keyword + " " + value + " is not a number");
    return *number;
}

// Gives nullopt for a line without numbers, so neither an empty line nor a bare keyword sets
// anything. PARAMETERS 6371000 gives the pair 6371000 and 6371000; three numbers are refused at
// the first word.
std::optional<std::pair<double, double>> ReadSemiAxes(const std::string& line) {
    const std::vector<std::string> words = Words(SplitKeywordLine(line).value);
    if (words.empty()) return std::nullopt;
    std::vector<double> axes;
    for (const std::string& word : words) {
        const std::optional<double> axis = ParseNumber(word);
        if (!axis || *axis <= 0 || words.size() > 2) {
            throw EngineError("PARAMETERS " + SplitKeywordLine(line).value +
                              " is not a semi-major and a semi-minor axis in metres");
        }
        axes.push_back(*axis);
    }
    const double minor = axes.size() == 2 ? axes[1] : axes[0];
    if (minor > axes[0]) throw EngineError("PARAMETERS " + SplitKeywordLine(line).value + ": the semi-minor axis is the larger");
    return std::make_pair(axes[0], minor);
}

class FieldReader {
public:
    explicit FieldReader(SectionFields& fields) : fields_(fields) {}

    void Read(const std::string& line) {
        const KeywordLine parts = SplitKeywordLine(line);
        const std::string value = AsciiUpper(parts.value);
        const auto text = TextFields().find(parts.keyword);
        if (text != TextFields().end()) {
            SetOnce(fields_.*(text->second), parts.keyword, value);
        } else if (parts.keyword == "XSHIFT" || parts.keyword == "YSHIFT") {
            SetShift(parts.keyword, value);
        } else if (parts.keyword == "FLIP" || parts.keyword == "SWITCH") {
            fields_.flip = true;
        } else if (parts.keyword == "PARAMETERS") {
            SetAxes(ReadSemiAxes(line), value);
        } else if (!IsIgnored(parts.keyword)) {
            throw EngineError("the subcommand " + parts.keyword + " is not known");
        }
    }

    // Nothing read means nothing changed: a bare PARAMETERS line does not erase axes given
    // earlier. Repeated axes have to match exactly.
    void SetAxes(std::optional<std::pair<double, double>> axes, const std::string& value) {
        if (!axes) return;
        if (fields_.semiAxes && *fields_.semiAxes != *axes) throw EngineError("PARAMETERS " + value + " contradicts the semi-axes given before");
        fields_.semiAxes = axes;
    }

private:
    using TextField = std::string SectionFields::*;
    // Pairs a keyword with the member it fills, so a new plain text keyword needs a row here and
    // no branch in Read.
    static const std::map<std::string, TextField>& TextFields() {
        static const std::map<std::string, TextField> fields = {
            {"PROJECTION", &SectionFields::projection}, {"UNITS", &SectionFields::units},
            {"ZUNITS", &SectionFields::zunits},         {"DATUM", &SectionFields::datum},
            {"SPHEROID", &SectionFields::spheroid},     {"ZONE", &SectionFields::zone},
            {"FIPSZONE", &SectionFields::fipszone},     {"QUADRANT", &SectionFields::quadrant},
        };
        return fields;
    }

    // The field starts at 0, which cannot tell XSHIFT 0 from no line, so the text is kept as the
    // mark of a line seen. Repeats are compared as numbers: 500 and 500.0 agree.
    void SetShift(const std::string& keyword, const std::string& value) {
        std::string& seen = keyword == "XSHIFT" ? xshiftText_ : yshiftText_;
        const double shift = ShiftValue(keyword, value);
        if (!seen.empty() && ShiftValue(keyword, seen) != shift) {
            throw EngineError(keyword + " is given twice, as " + seen + " and as " + value);
        }
        seen = value;
        (keyword == "XSHIFT" ? fields_.xshift : fields_.yshift) = shift;
    }

    SectionFields& fields_;
    std::string xshiftText_;
    std::string yshiftText_;
};

}  // namespace

SectionFields ReadSectionFields(const ProjectionSection& section) {
    SectionFields fields;
    FieldReader reader(fields);
    for (const std::string& line : section.subcommands) reader.Read(line);
    reader.SetAxes(ReadSemiAxes(section.parametersLine), AsciiUpper(SplitKeywordLine(section.parametersLine).value));
    if (fields.projection.empty()) throw EngineError("there is no PROJECTION line");
    // Only the ends are trimmed: case, inner blanks and a comment after the value stay in the
    // line.
    for (const std::string& line : section.parameters) {
        if (!Trim(line).empty()) fields.parameters.push_back(Trim(line));
    }
    return fields;
}

}  // namespace vel::prj
