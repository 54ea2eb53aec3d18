/*
 * Judges a request's type, resampling method, cell size and register point from their text alone
 * and hands back a verdict; showing the message and moving the focus are left to the caller. The
 * scope decides which texts count as a value left out. A register point is checked either from one
 * box against the other, or as a finished pair. Nothing is kept between calls.
 */
#include "request/FieldValueChecks.h"

#include "common/AsciiText.h"
#include "common/NumberService.h"

namespace quarnet {
namespace {

// The message that the side has no value: the X (or Y) point must go with the other.
std::int32_t MissingOf(RequestColumn side) { return side == RequestColumn::XRegister ? kXNeedsY : kYNeedsX; }

RequestColumn OtherSideOf(RequestColumn side) {
    return side == RequestColumn::XRegister ? RequestColumn::YRegister : RequestColumn::XRegister;
}

// In a dialog field only the placeholder text counts, so an emptied box goes on to the number
// test.
bool LeftOut(const std::string& value, ValueScope scope) {
    return scope == ValueScope::Field ? value == UnsetOptionText() : IsUnsetOption(value);
}

}  // namespace

FieldVerdict CheckTypeValue(const std::string& type) {
    // Exact match, case included, unlike the method's below.
    if (type == kCoverType || type == kGridType) return FieldVerdict::Pass();
    return FieldVerdict::Refuse(kUnknownTypeId, ShowControlCharacters(type));
}

FieldVerdict CheckMethodValue(const std::string& method) {
    for (const char* known : kResamplingMethods) {
        // An empty method passes on the first turn, before any name is compared.
        if (method.empty() || EqualsIgnoreCase(method, known)) return FieldVerdict::Pass();
    }
    return FieldVerdict::Refuse(kUnknownMethodId, ShowControlCharacters(method));
}

FieldVerdict CheckCellSizeValue(const std::string& cellSize, ValueScope scope, const NumberService& numbers) {
    if (LeftOut(cellSize, scope) || numbers.IsNumeric(cellSize)) return FieldVerdict::Pass();
    return FieldVerdict::Refuse(kCellSizeNotNumeric);
}

RegisterVerdict CheckRegisterValue(RequestColumn own, const std::string& ownValue, const std::string& otherValue,
                                   ValueScope scope, const NumberService& numbers) {
    const std::string unset = UnsetOptionText();
    const bool otherMissing = otherValue == unset || otherValue.empty();
    if (scope == ValueScope::Field) {
        if (!numbers.IsNumeric(ownValue)) {
            if (ownValue.empty()) return {FieldVerdict::Refuse(MissingOf(own))};
            // "<optional>" left in the edited box: refused, with nothing to say.
            if (ownValue == unset) return {FieldVerdict::Refuse(0)};
            return {FieldVerdict::Refuse(kRegisterNotNumeric)};
        }
        // Own is a number by now, so the fault lies with the other box: X "12" with Y empty gives
        // 20007 and sets aboutOther.
        if (otherMissing) return {FieldVerdict::Refuse(MissingOf(OtherSideOf(own))), true};
        return {};
    }
    if (ownValue == unset) return {};
    if (ownValue.empty()) return {FieldVerdict::Refuse(MissingOf(own))};
    // Outside a field the missing partner is reported before a bad number: X "abc" with Y empty
    // gives 20007 here, but 20013 in a field.
    if (otherMissing) return {FieldVerdict::Refuse(MissingOf(OtherSideOf(own))), true};
    if (!numbers.IsNumeric(ownValue)) return {FieldVerdict::Refuse(kRegisterNotNumeric)};
    return {};
}

FieldVerdict CheckRegisterPair(const std::string& x, const std::string& y, const NumberService& numbers) {
    if (IsUnsetOption(x) && IsUnsetOption(y)) return FieldVerdict::Pass();
    // Both left out has already passed, so from here one unset value means a lone partner.
    if (IsUnsetOption(y)) return FieldVerdict::Refuse(kYNeedsX);
    if (IsUnsetOption(x)) return FieldVerdict::Refuse(kXNeedsY);
    if (!numbers.IsNumeric(x) || !numbers.IsNumeric(y)) return FieldVerdict::Refuse(kRegisterNotNumeric);
    return FieldVerdict::Pass();
}

}  // namespace quarnet
