#pragma once
// What every in-process component library of the host family exports, as
// plain C so that the registration programs and the host can open any of
// them. A library registers its classes itself, through the registrar the
// registration program hands it, and creates its objects by class id.

extern "C" {

struct ZdrRegistrar {
    void* context;
    // Sets the value, creating the key and every missing key above it.
    // 0 on success.
    int (*SetValue)(void* context, const char* keyPath, const char* valueName, const char* data);
    // Removes the key with everything below it. 0 on success, also when there
    // was no such key.
    int (*DeleteKey)(void* context, const char* keyPath);
};

// int ZdrRegisterServer(const ZdrRegistrar*), int ZdrUnregisterServer(const ZdrRegistrar*): 0 on success.
typedef int (*ZdrRegisterServerFunction)(const ZdrRegistrar* registrar);
// The class ids the library serves, ending with a null pointer.
typedef const char* const* (*ZdrClassIdsFunction)(void);
// A new object of the class (a zandrel::components::Component the caller
// owns), or null for a class id the library does not serve.
typedef void* (*ZdrCreateObjectFunction)(const char* classId);
}

namespace zandrel::components {

inline constexpr const char* kRegisterServerSymbol = "ZdrRegisterServer";
inline constexpr const char* kUnregisterServerSymbol = "ZdrUnregisterServer";
inline constexpr const char* kClassIdsSymbol = "ZdrClassIds";
inline constexpr const char* kCreateObjectSymbol = "ZdrCreateObject";

}  // namespace zandrel::components

#define ZDR_EXPORT extern "C" __attribute__((visibility("default")))
