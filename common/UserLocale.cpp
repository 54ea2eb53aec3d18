/*
 * Maps the environment's locale name to a numeric id through a fixed table, and writes an id as
 * the setting's text.
 */
#include "common/UserLocale.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace quarnet {

unsigned UserLocale::LocaleIdOf(const std::string& localeName) {
    // "de_DE.UTF-8" is looked up as "de_DE"; a name with neither mark is kept whole.
    const std::string name = localeName.substr(0, localeName.find_first_of(".@"));
    static constexpr std::array<std::pair<const char*, unsigned>, 16> ids = {{
        {"en_US", 1033}, {"en_GB", 2057}, {"en_AU", 3081}, {"en_CA", 4105}, {"en_NZ", 5129}, {"en_IE", 6153},
        {"en_ZA", 7177}, {"de_DE", 1031}, {"fr_FR", 1036}, {"es_ES", 3082}, {"it_IT", 1040}, {"ja_JP", 1041},
        {"ko_KR", 1042}, {"zh_TW", 1028}, {"zh_CN", 2052}, {"nl_NL", 1043},
    }};
    for (const auto& [known, id] : ids) {
        if (name == known) return id;
    }
    return 0;
}

unsigned UserLocale::DefaultLocaleId() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is not empty decides, even when its name is unknown: LC_ALL=C
        // gives 0 whatever LANG says.
        if (value != nullptr && *value != '\0') return LocaleIdOf(value);
    }
    return 0;
}

std::string UserLocale::LocaleValueOf(unsigned localeId) {
    char digits[16];
    // 1041 gives "00000411".
    std::snprintf(digits, sizeof digits, "%08X", localeId == 0 ? kEnglishUnitedStates : localeId);
    return digits;
}

}  // namespace quarnet
