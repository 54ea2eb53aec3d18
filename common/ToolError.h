#pragma once
// The tool's ordinary error. Raised inside, caught at the event-handler boundary
// and handed to the error reporter, which shows its source and description.

#include <stdexcept>
#include <string>

namespace quarnet {

class ToolError : public std::runtime_error {
public:
    explicit ToolError(const std::string& description, std::string source = "Quarnet")
        : std::runtime_error(description), source_(std::move(source)) {}

    const std::string& Source() const { return source_; }

private:
    std::string source_;
};

}  // namespace quarnet
