#include "ui/LocaleFonts.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace quarnet {

unsigned LocaleFonts::ParseLocaleValue(const std::string& hexDigits) {
    unsigned value = 0;
    for (char c : hexDigits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return 0;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

bool LocaleFonts::IsEnglish(unsigned localeId) {
    for (unsigned english : {0x409u, 0x1009u, 0x809u, 0xC09u, 0x1409u, 0x1809u, 0x1C09u, 0x2009u, 0x2409u}) {
        if (localeId == english) return true;
    }
    return false;
}

LocaleFont LocaleFonts::FontFor(unsigned defaultLocaleId) {
    switch (defaultLocaleId) {
        case 1028: return {"\u65B0\u7D30\u660E\u9AD4", 136, 9};
        case 1041: return {"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF", 128, 9};
        case 1042: return {"\uAD74\uB9BC", 129, 9};
        case 2052: return {"\u5B8B\u4F53", 134, 9};
        default: return {};
    }
}

unsigned LocaleFonts::LocaleIdOf(const std::string& localeName) {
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

unsigned LocaleFonts::UserDefaultLocaleId() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return LocaleIdOf(value);
    }
    return 0;
}

}  // namespace quarnet
