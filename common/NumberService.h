#pragma once
// The one number test and conversion of the tool. Every check that asks
// whether a text is numeric, and every conversion of such a text, goes through
// here so that they agree with each other and with the user's locale.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/NumberLocale.h"

namespace quarnet {

class NumberService {
public:
    explicit NumberService(NumberLocale locale = NumberLocale::FromEnvironment()) : locale_(locale) {}

    char DecimalSeparator() const { return locale_.decimalSeparator; }

    // Numeric: after trimming blanks, an optional sign, digits with at most one
    // decimal separator, and an optional exponent. The locale's separator is
    // accepted, and the point too, since projection files and engine lines
    // always write points. No group separators, currency signs or hex forms.
    bool IsNumeric(std::string_view text) const;

    // Conversions of numeric texts; a text that is not numeric raises ToolError.
    double ToDouble(std::string_view text) const;
    float ToSingle(std::string_view text) const;
    // Rounded to the nearest whole number, halves to the even neighbour;
    // a value outside the 32-bit range raises ToolError.
    std::int32_t ToInteger(std::string_view text) const;

    // A truth value: "True" or "False" in any case, or a number (not 0 is
    // true); anything else raises ToolError.
    bool ToTruthValue(std::string_view text) const;

    // The number 1.1 as the locale writes it ("1.1" or "1,1").
    std::string TextOfOnePointOne() const;
    bool WritesDecimalPoint() const { return TextOfOnePointOne()[1] == '.'; }

    // The "#%" pattern: the value times 100, whole, then "%"; zero prints no digit.
    std::string FormatPercent(double value) const;

    static double RoundHalfEven(double value);

private:
    bool Parse(std::string_view text, double& value) const;

    NumberLocale locale_;
};

}  // namespace quarnet
