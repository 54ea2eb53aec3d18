#pragma once
// The data of a drag and drop, as the view hands it to the core.

#include <string>

namespace quarnet {

class DropData {
public:
    virtual ~DropData() = default;
    virtual bool HasFormat(const std::string& mimeType) const = 0;
    // The bytes in that format; raises when the format is absent.
    virtual std::string Data(const std::string& mimeType) const = 0;
};

}  // namespace quarnet
