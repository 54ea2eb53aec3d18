#pragma once
// What passes between the tool and its resource library, which the tool loads
// at run time so that a translated library can take the file's place.

#include <cstdint>
#include <string>

namespace quarnet::res {

// The library's one class, created by its class id through the library's
// component entry points.
inline constexpr const char* kStringResClassId = "{4E2B8C71-9D3A-4F06-A1C5-7B90E3D2F618}";
inline constexpr const char* kStringResProgId = "ZRQuarnetRes.StringRes";

class IStringRes {
public:
    static constexpr const char* kInterfaceId = "{5A1D9E3C-8F2B-4C74-B6A0-D94E1C7F3B28}";

    virtual ~IStringRes() = default;
    // The text of the id exactly as stored; an id the table lacks raises
    // std::out_of_range and gives no text.
    virtual std::string GetString(std::int32_t resourceId) const = 0;
};

}  // namespace quarnet::res
