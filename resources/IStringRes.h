#pragma once
// What passes between the tool and its resource library, which the tool loads
// at run time so that a translated library can take the file's place.

#include <cstdint>
#include <string>

namespace quarnet::res {

inline constexpr const char* kStringResClassId = "ZRQuarnetRes.StringRes";
// The one symbol the library exports: creates an object by its class id, or
// gives nullptr for a class id it does not know.
inline constexpr const char* kCreateObjectSymbol = "ZRQuarnetResCreateObject";

class IStringRes {
public:
    virtual ~IStringRes() = default;
    // The text of the id exactly as stored; an id the table lacks raises
    // std::out_of_range and gives no text.
    virtual std::string GetString(std::int32_t resourceId) const = 0;
};

using CreateObjectFunction = IStringRes* (*)(const char* classId);

}  // namespace quarnet::res
