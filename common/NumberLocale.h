#pragma once
// The part of the user's locale that the number service needs.

#include <string>
#include <string_view>

namespace quarnet {

struct NumberLocale {
    char decimalSeparator = '.';

    // The locale named by LC_ALL, LC_NUMERIC or LANG (the first one set).
    static NumberLocale FromEnvironment();
    // A POSIX locale name such as "de_DE.UTF-8"; unknown names write a point.
    static NumberLocale FromName(std::string_view localeName);
    static NumberLocale WithSeparator(char separator) { return NumberLocale{separator}; }
};

}  // namespace quarnet
