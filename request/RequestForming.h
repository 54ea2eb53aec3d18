#pragma once
// A request's text from its values, as the engine takes it after the
// command's name: the values in the order of the fields, a blank between
// them, an optional value left out written "#". A request with a required
// value missing, or a value holding a blank or a control character, forms
// no text: it would not read back as the same words.

#include <optional>
#include <string>
#include <vector>

#include "request/RequestFields.h"
#include "request/RequestFinishing.h"

namespace quarnet {

std::optional<std::string> FormRequest(const RequestValues& values);
// The texts of all of them, or none when one forms no text.
RequestList FormRequests(const std::vector<RequestValues>& requests);

}  // namespace quarnet
