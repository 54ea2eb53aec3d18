/*
 * Chooses a form's font from locale ids; finding the id of a locale name or of the user's
 * environment is left to UserLocale.
 */
#include "ui/LocaleFonts.h"

#include "common/UserLocale.h"

namespace quarnet {

unsigned LocaleFonts::ParseLocaleValue(const std::string& hexDigits) {
    unsigned value = 0;
    for (char c : hexDigits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        // One bad character makes the whole value 0, which IsEnglish does not accept.
        if (digit < 0) return 0;
        // "409" builds up as 4, 64, 1033, which is 0x409.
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
    // These ids are decimal, unlike those in IsEnglish: 1041 is 0x411.
    switch (defaultLocaleId) {
        case 1028: return {"\u65B0\u7D30\u660E\u9AD4", 136, 9};
        case 1041: return {"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF", 128, 9};
        case 1042: return {"\uAD74\uB9BC", 129, 9};
        case 2052: return {"\u5B8B\u4F53", 134, 9};
        default: return {};
    }
}

unsigned LocaleFonts::LocaleIdOf(const std::string& localeName) { return UserLocale::LocaleIdOf(localeName); }

unsigned LocaleFonts::UserDefaultLocaleId() { return UserLocale::DefaultLocaleId(); }

}  // namespace quarnet
