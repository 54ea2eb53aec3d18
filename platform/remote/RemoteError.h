#pragma once
// A fault of the remote-processing components that the caller reports: the
// message names the file, field or connection it is about, never a token.

#include <stdexcept>

namespace zandrel::remote {

class RemoteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zandrel::remote
