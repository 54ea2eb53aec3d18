#pragma once
// What a component library writes when it registers a class of its own, and
// removes when it unregisters it. Header only: a library that links nothing
// of the host family still registers itself this way.

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <string>

#include "platform/components/ComponentAbi.h"
#include "platform/components/ComponentIds.h"

namespace zandrel::components {

struct ClassDescription {
    const char* classId;
    const char* progId;
    const char* description;
};

inline std::string ClassKey(const std::string& classId) { return std::string(kClassIdKey) + "\\" + classId; }

inline int RegisterInprocClass(const ZdrRegistrar& registrar, const ClassDescription& cls, const std::string& library) {
    const std::string key = ClassKey(cls.classId);
    const std::string progIdKey = std::string(kClassesKey) + "\\" + cls.progId;
    int failed = 0;
    failed |= registrar.SetValue(registrar.context, key.c_str(), kDefaultValue, cls.description);
    failed |= registrar.SetValue(registrar.context, (key + "\\" + kInprocServer).c_str(), kDefaultValue, library.c_str());
    failed |= registrar.SetValue(registrar.context, (key + "\\" + kInprocServer).c_str(), "ThreadingModel", "Apartment");
    failed |= registrar.SetValue(registrar.context, (key + "\\" + kProgId).c_str(), kDefaultValue, cls.progId);
    failed |= registrar.SetValue(registrar.context, progIdKey.c_str(), kDefaultValue, cls.description);
    failed |= registrar.SetValue(registrar.context, (progIdKey + "\\CLSID").c_str(), kDefaultValue, cls.classId);
    return failed == 0 ? 0 : 1;
}

inline int UnregisterInprocClass(const ZdrRegistrar& registrar, const ClassDescription& cls) {
    int failed = registrar.DeleteKey(registrar.context, ClassKey(cls.classId).c_str());
    failed |= registrar.DeleteKey(registrar.context, (std::string(kClassesKey) + "\\" + cls.progId).c_str());
    return failed == 0 ? 0 : 1;
}

// The file of the library that holds the address; the class's server path.
inline std::string LibraryFileOf(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
    char resolved[PATH_MAX];
    return realpath(info.dli_fname, resolved) != nullptr ? std::string(resolved) : std::string(info.dli_fname);
}

// The register entry point of a library of one class: the class is served by
// the library file that holds the address.
inline int RegisterClassOfLibrary(const ZdrRegistrar* registrar, const ClassDescription& cls, const void* address) {
    if (registrar == nullptr) return 1;
    const std::string library = LibraryFileOf(address);
    return library.empty() ? 1 : RegisterInprocClass(*registrar, cls, library);
}

inline int UnregisterClassOfLibrary(const ZdrRegistrar* registrar, const ClassDescription& cls) {
    return registrar == nullptr ? 1 : UnregisterInprocClass(*registrar, cls);
}

}  // namespace zandrel::components
