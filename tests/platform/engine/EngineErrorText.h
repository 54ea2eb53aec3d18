#pragma once
// The text of the EngineError a step raises; empty when it raises none.

#include <functional>
#include <string>

#include "platform/engine/base/EngineError.h"

namespace vel::testing {

inline std::string ErrorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const EngineError& e) {
        return e.what();
    }
    return "";
}

}  // namespace vel::testing
