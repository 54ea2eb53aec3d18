#pragma once
// One validation run over the items of a projection file: the layout of the
// two sections, every inspected subcommand against the keyword tables, the
// zones, the parameter-line counts and rules, and the datum pair. The first
// check that fails shows one warning and ends the run.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "projection/ParameterRules.h"

namespace quarnet {

struct KeywordTables;
struct ValidationState;
class MessageBoxService;
class NumberService;

class ValidationPass {
public:
    // The builder's run differs only in how it tells a UTM section.
    enum class Mode { File, Builder };

    ValidationPass(const KeywordTables& tables, ValidationState& state, MessageBoxService& boxes,
                   const NumberService& numbers, Mode mode);

    // True when the items pass every check; False after one warning. Raises
    // on a fault that is no check of its own (a zone too large for an
    // integer, a parameter selector that is not a number, a missing line).
    bool Run(const std::vector<std::string>& items);

    bool CheckDatum(const std::string& value);
    bool CheckSpheroid(const std::string& value);
    bool CheckUnits(const std::string& value);
    bool CheckQuadrant(const std::string& value);
    bool CheckZone(const std::string& projectionName, std::int32_t zone);

private:
    enum class Section { Input, Output };

    bool TakeProjection(const std::string& item, std::string& name, std::string& counts);
    bool CheckSubcommands(const std::vector<std::string>& items, std::size_t& index, Section section,
                          const std::string& projection);
    bool CheckSubcommand(const std::string& item, Section section, const std::string& projection, bool& hasUnits);
    bool CheckZoneValue(const std::string& value, int notNumericId, const std::string& ruleName);
    bool CheckParameters(const std::string& projection, const std::string& counts,
                         const std::vector<std::string>& lines);
    bool CheckZoneRequirement(const std::string& projection, std::size_t lineCount);
    bool CheckParameterCount(const std::string& projection, const std::string& counts, std::size_t lineCount);
    bool CheckKeyword(const std::vector<std::string>& table, const std::string& value, int notValidId, int reviewId);
    void ClearZoneFlags();

    bool Refuse(const std::string& text);
    bool Refuse(std::initializer_list<std::int32_t> resourceIds);

    const KeywordTables& tables_;
    ValidationState& state_;
    MessageBoxService& boxes_;
    const NumberService& numbers_;
    Mode mode_;
    ParameterRules rules_;
};

}  // namespace quarnet
