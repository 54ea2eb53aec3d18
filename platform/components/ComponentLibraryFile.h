#pragma once
// A component library opened from its file. The file stays loaded as long as
// this object lives; objects made by it must be gone before that.

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/components/Component.h"
#include "platform/components/ComponentAbi.h"

namespace zandrel::components {

class ComponentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ComponentLibraryFile {
public:
    // Raises ComponentError when the file cannot be loaded.
    explicit ComponentLibraryFile(const std::string& path);
    ~ComponentLibraryFile();
    ComponentLibraryFile(const ComponentLibraryFile&) = delete;
    ComponentLibraryFile& operator=(const ComponentLibraryFile&) = delete;

    const std::string& Path() const { return path_; }

    // The library's register or unregister entry point, run with the
    // registrar; raises ComponentError when the library does not export it.
    int RegisterServer(const ZdrRegistrar& registrar) const;
    int UnregisterServer(const ZdrRegistrar& registrar) const;
    std::vector<std::string> ClassIds() const;
    // Raises ComponentError when the library makes no object of that class.
    ComponentPtr CreateObject(const std::string& classId) const;

private:
    void* Symbol(const char* name) const;

    std::string path_;
    void* handle_ = nullptr;
};

}  // namespace zandrel::components
