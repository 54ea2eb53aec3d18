#pragma once
// The tool's side of the resource library. The library is a file of its own,
// opened at run time and its StringRes object created by class id, so a
// translated one replaces it without a rebuild. Every text of the tool is
// asked for through the one instance of the process.

#include <cstdint>
#include <memory>
#include <string>

namespace zandrel::components {
class Component;
class ComponentLibraryFile;
}  // namespace zandrel::components

namespace quarnet {

namespace res {
class IStringRes;
}

class ResourceLibrary {
public:
    // Environment variable naming the library file to use instead of the one
    // found beside the tool.
    static constexpr const char* kPathVariable = "QUARNET_RES_LIBRARY";
    static constexpr const char* kFileName = "libquarnetres.so";

    // The process's instance, created on first use from LocateLibrary().
    static const ResourceLibrary& Instance();

    // Opens the given file; a file that does not open leaves a library whose
    // every request fails with the reason.
    explicit ResourceLibrary(const std::string& libraryPath);
    ~ResourceLibrary();
    ResourceLibrary(const ResourceLibrary&) = delete;
    ResourceLibrary& operator=(const ResourceLibrary&) = delete;

    // The text of the id; an id the table lacks, or a library that could not
    // be loaded, raises ToolError and gives no text.
    std::string GetString(std::int32_t resourceId) const;

    const std::string& LibraryPath() const { return libraryPath_; }

    // Where the library is looked for: the environment variable, then the
    // file registered for the class id of StringRes in the settings store,
    // then beside the module holding this code, then in ../lib from there.
    static std::string LocateLibrary();

private:
    std::string libraryPath_;
    std::string loadError_;
    std::unique_ptr<zandrel::components::ComponentLibraryFile> library_;
    std::unique_ptr<zandrel::components::Component> object_;
    res::IStringRes* strings_ = nullptr;
};

// Shorthand for ResourceLibrary::Instance().GetString(id).
std::string ResText(std::int32_t resourceId);

}  // namespace quarnet
