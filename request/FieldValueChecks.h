#pragma once
// The value checks of a request's fields that need no file: its type, its
// resampling method, its cell size and its register point. Each takes the
// value and the scope it was entered in and gives a verdict.
//
// Scopes: in a dialog field an optional value left out reads "<optional>"
// and an empty box is a value missing; in the batch grid's cells, and in a
// request from the command line or a script, nothing and "<optional>" both
// leave it out.

#include <string>

#include "request/FieldCheckMessages.h"
#include "request/FieldVerdict.h"
#include "request/RequestFields.h"

namespace quarnet {

class NumberService;

enum class ValueScope { Field, Cells, Request };

inline constexpr std::int32_t kUnknownTypeId = 23740;
inline constexpr std::int32_t kUnknownMethodId = 23741;

// Cover or Grid; the dialog's fields can hold nothing else.
FieldVerdict CheckTypeValue(const std::string& type);
// Nearest, Bilinear or Cubic in any case, or none (the engine's default).
FieldVerdict CheckMethodValue(const std::string& method);
// A number, or left out.
FieldVerdict CheckCellSizeValue(const std::string& cellSize, ValueScope scope, const NumberService& numbers);

// The register point, seen from the box that was edited (own) and the other.
struct RegisterVerdict {
    FieldVerdict verdict;
    bool aboutOther = false;  // the refusal is the other box's (it has no value)
};
// own: the X or the Y register column. In a field, own must be a number and
// the other given; in the cells, an own left out passes, and otherwise the
// other must be given and own be a number.
RegisterVerdict CheckRegisterValue(RequestColumn own, const std::string& ownValue, const std::string& otherValue,
                                   ValueScope scope, const NumberService& numbers);
// Both boxes of a request: none, or two numbers.
FieldVerdict CheckRegisterPair(const std::string& x, const std::string& y, const NumberService& numbers);

}  // namespace quarnet
