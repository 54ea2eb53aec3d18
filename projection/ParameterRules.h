#pragma once
// The parameter-line rules of the projections that have one. A rule knows for
// each line whether it holds an angle, a number or a keyword; the first line
// that fails shows one warning quoting it, and the section is refused.

#include <string>
#include <vector>

namespace quarnet {

class MessageBoxService;
class NumberService;

class ParameterRules {
public:
    ParameterRules(MessageBoxService& boxes, const NumberService& numbers) : boxes_(boxes), numbers_(numbers) {}

    // True when the lines pass the rule of the projection, or it has none.
    // Raises ToolError when the lines cannot be judged: a selector that is not
    // a number, or a line the rule needs and the section lacks.
    bool ValidateProjectionParameters(const std::string& projectionName,
                                      const std::vector<std::string>& parameterLines) const;

    enum class LineKind { Angle, Number, View, Pole };
    struct LineCheck {
        int line;  // from 1
        LineKind kind;
        int messageId;
        int limit;  // degrees, for angles
    };

private:
    bool RunChecks(const std::vector<std::string>& lines, const std::vector<LineCheck>& checks) const;
    bool CheckLine(const std::vector<std::string>& lines, const LineCheck& check) const;
    bool CheckAngle(const std::string& line, int messageId, int limit) const;
    bool CheckNumber(const std::string& line, int messageId) const;
    bool CheckKeyword(const std::string& line, const std::vector<std::string>& allowed, int messageId) const;
    void Warn(const std::string& text) const;
    bool RefuseCount() const;
    bool RefuseLine(const std::string& line, int messageId) const;
    double ReadSelector(const std::vector<std::string>& lines, const std::string& projection) const;

    bool CheckStereographic(const std::vector<std::string>& lines) const;
    bool CheckEquidistant(const std::vector<std::string>& lines) const;
    bool CheckSimpleConic(const std::vector<std::string>& lines) const;

    MessageBoxService& boxes_;
    const NumberService& numbers_;
};

}  // namespace quarnet
