#pragma once
// A failure inside the engine. Its text becomes the message line of the
// failed command, so it says what failed and where (the dataset, the file,
// the keyword). Control bytes of the text it quotes are escaped when it is
// made, so that what() carries the whole reason.

#include <stdexcept>
#include <string>
#include <string_view>

#include "common/PrintableText.h"

namespace vel {

class EngineError : public std::runtime_error {
public:
    explicit EngineError(std::string_view what) : std::runtime_error(Printable(what)) {}
};

}  // namespace vel
