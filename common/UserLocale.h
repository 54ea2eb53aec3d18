#pragma once
// The user's locale as the numeric locale ids the settings speak of, taken
// from the POSIX locale of the environment.

#include <string>

namespace quarnet {

class UserLocale {
public:
    static constexpr unsigned kEnglishUnitedStates = 0x409;

    // The locale id of a POSIX locale name ("ja_JP.UTF-8" gives 1041); 0 when unknown.
    static unsigned LocaleIdOf(const std::string& localeName);
    // Of the user's environment (LC_ALL, LC_MESSAGES, LANG); 0 when unknown.
    static unsigned DefaultLocaleId();
    // The "Locale" setting's text for the id: eight hexadecimal digits. An
    // unknown locale (the C locale among them) is written as English (United States).
    static std::string LocaleValueOf(unsigned localeId);
};

}  // namespace quarnet
