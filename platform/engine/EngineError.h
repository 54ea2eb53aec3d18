#pragma once
// A failure inside the engine. Its text becomes the message line of the
// failed command, so it says what failed and where (the dataset, the file,
// the keyword).

#include <stdexcept>

namespace vel {

class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vel
