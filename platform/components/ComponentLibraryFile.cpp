/*
 * Opens a shared library by absolute path and calls its C entry points, looking each one up by
 * name at the time of the call. Load failures, absent symbols and refused objects are raised as
 * ComponentError, while the register calls pass the library's own status back.
 */
#include "platform/components/ComponentLibraryFile.h"

#include <dlfcn.h>

#include <filesystem>

namespace zandrel::components {

namespace {

// The loader would look a bare name up along its search path: a library is
// always the file of that name relative to the current folder.
std::string AbsoluteFile(const std::string& path) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(path, ec);
    // With /opt as the current folder, "lib/../a.so" becomes "/opt/a.so"; if that fails, the path
    // is used as given.
    return ec ? path : absolute.lexically_normal().string();
}

}  // namespace

ComponentLibraryFile::ComponentLibraryFile(const std::string& path) : path_(AbsoluteFile(path)) {
    // RTLD_NOW makes unresolved functions fail here rather than at a later call; RTLD_LOCAL keeps
    // the entry point names, which libraries share, apart.
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        // dlerror clears its message when read, so it is called once and kept.
        const char* reason = dlerror();
        throw ComponentError(path_ + ": " + (reason != nullptr ? reason : "cannot be loaded"));
    }
}

ComponentLibraryFile::~ComponentLibraryFile() {
    if (handle_ != nullptr) dlclose(handle_);
}

void* ComponentLibraryFile::Symbol(const char* name) const {
    void* symbol = dlsym(handle_, name);
    if (symbol == nullptr) throw ComponentError(path_ + " does not export " + name);
    return symbol;
}

int ComponentLibraryFile::RegisterServer(const ZdrRegistrar& registrar) const {
    return reinterpret_cast<ZdrRegisterServerFunction>(Symbol(kRegisterServerSymbol))(&registrar);
}

int ComponentLibraryFile::UnregisterServer(const ZdrRegistrar& registrar) const {
    return reinterpret_cast<ZdrRegisterServerFunction>(Symbol(kUnregisterServerSymbol))(&registrar);
}

std::vector<std::string> ComponentLibraryFile::ClassIds() const {
    std::vector<std::string> ids;
    const char* const* list = reinterpret_cast<ZdrClassIdsFunction>(Symbol(kClassIdsSymbol))();
    // The ids are copied into strings, so they stay valid after the library is unloaded.
    for (; list != nullptr && *list != nullptr; ++list) ids.emplace_back(*list);
    return ids;
}

ComponentPtr ComponentLibraryFile::CreateObject(const std::string& classId) const {
    auto create = reinterpret_cast<ZdrCreateObjectFunction>(Symbol(kCreateObjectSymbol));
    ComponentPtr object(static_cast<Component*>(create(classId.c_str())));
    if (!object) throw ComponentError(path_ + " makes no object of class " + classId);
    return object;
}

}  // namespace zandrel::components
