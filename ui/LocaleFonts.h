#pragma once
// Which fonts a form takes in the user's locale: English locales keep the
// designed fonts; four East Asian locales get a named font; every other
// locale gets the system's default user-interface font.

#include <optional>
#include <string>

namespace quarnet {

struct LocaleFont {
    std::string family;  // UTF-8; empty means the system's default face
    int characterSet = 1;
    int pointSize = 0;  // 0 keeps the size
};

class LocaleFonts {
public:
    // The "Locale" setting holds hexadecimal digits ("00000409"); anything
    // unreadable reads as 0.
    static unsigned ParseLocaleValue(const std::string& hexDigits);
    static bool IsEnglish(unsigned localeId);
    // The font for the user's default locale id.
    static LocaleFont FontFor(unsigned defaultLocaleId);
    // The locale id of a POSIX locale name ("ja_JP.UTF-8" gives 1041); 0 when unknown.
    static unsigned LocaleIdOf(const std::string& localeName);
    // Of the user's environment (LC_ALL, LC_MESSAGES, LANG).
    static unsigned UserDefaultLocaleId();
};

}  // namespace quarnet
