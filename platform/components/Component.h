#pragma once
// An object made by a component library: it hands out the interfaces it
// implements by their interface ids. The interfaces live as long as the object.

#include <cstring>
#include <memory>

namespace zandrel::components {

class Component {
public:
    virtual ~Component() = default;
    // The interface of that id, or null when the object does not implement it.
    virtual void* QueryInterface(const char* interfaceId) = 0;
};

using ComponentPtr = std::unique_ptr<Component>;

// The interface T of the object; T names its id as T::kInterfaceId.
template <typename T>
T* QueryAs(Component& component) {
    return static_cast<T*>(component.QueryInterface(T::kInterfaceId));
}

inline bool IsInterface(const char* asked, const char* interfaceId) {
    return asked != nullptr && std::strcmp(asked, interfaceId) == 0;
}

}  // namespace zandrel::components
