#include "common/NumberLocale.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cstdlib>

namespace quarnet {
namespace {

std::string EnvironmentLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

// Asks the C library first; only when the locale is not installed does the
// table below decide, so an uninstalled locale still reads numbers the user's way.
bool SeparatorFromInstalledLocale(const std::string& name, char& separator) {
    locale_t loc = newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr)) return false;
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    const bool ok = radix != nullptr && radix[0] != '\0' && radix[1] == '\0';
    if (ok) separator = radix[0];
    freelocale(loc);
    return ok;
}

char SeparatorFromLanguageTable(std::string_view name) {
    const std::string_view languageAndTerritory = name.substr(0, name.find_first_of(".@"));
    static constexpr std::array<std::string_view, 6> pointTerritories = {"de_CH", "de_LI", "it_CH", "es_MX", "es_US",
                                                                         "pt_MO"};
    for (auto territory : pointTerritories) {
        if (languageAndTerritory == territory) return '.';
    }
    static constexpr std::array<std::string_view, 45> commaLanguages = {
        "af", "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi", "fo",
        "fr", "gl", "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "ky", "lt", "lv", "mk", "mn",
        "nb", "nl", "nn", "no", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tr", "uk"};
    const std::string_view language = languageAndTerritory.substr(0, languageAndTerritory.find('_'));
    for (auto comma : commaLanguages) {
        if (language == comma) return ',';
    }
    return '.';
}

}  // namespace

NumberLocale NumberLocale::FromEnvironment() { return FromName(EnvironmentLocaleName()); }

NumberLocale NumberLocale::FromName(std::string_view localeName) {
    const std::string name(localeName);
    if (name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0) return NumberLocale{'.'};
    char separator = '.';
    if (SeparatorFromInstalledLocale(name, separator)) return NumberLocale{separator};
    return NumberLocale{SeparatorFromLanguageTable(name)};
}

}  // namespace quarnet
