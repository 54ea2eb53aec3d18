/*
 * Turns the registered tool classes into live objects with their host interfaces looked up.
 * LoadRegisteredTools asks the registry for the classes and their libraries, and CreateTool makes
 * each object from a library that Library opens once per path and keeps. A class that fails leaves
 * a line in problems and the rest still load.
 */
#include "platform/host/ToolLoader.h"

#include <algorithm>

#include "platform/components/ComponentIds.h"
#include "platform/components/ComponentRegistry.h"

namespace zandrel {

ToolLoader::ToolLoader(registry::RegistryStore& store) : store_(store) {}

// The objects run code from their libraries, so they must be released while libraries_ still holds
// them.
ToolLoader::~ToolLoader() { tools_.clear(); }

const components::ComponentLibraryFile& ToolLoader::Library(const std::string& path) {
    auto& library = libraries_[path];
    // If opening throws, the map keeps a null entry, so the next request for this path tries
    // again.
    if (!library) library = std::make_unique<components::ComponentLibraryFile>(path);
    return *library;
}

HostedTool ToolLoader::CreateTool(const std::string& classId, const std::string& libraryPath) {
    HostedTool hosted;
    hosted.classId = classId;
    hosted.object = Library(libraryPath).CreateObject(classId);
    auto& object = *hosted.object;
    // The interface pointers refer to the object and are good only while hosted.object keeps it
    // alive.
    hosted.command = components::QueryAs<ICommand>(object);
    hosted.toolbox = components::QueryAs<IToolboxTool>(object);
    hosted.tool = components::QueryAs<IZandrelTool>(object);
    hosted.ode = components::QueryAs<IZandrelODE>(object);
    hosted.find = components::QueryAs<IZandrelFind>(object);
    if (hosted.tool == nullptr && hosted.toolbox == nullptr) {
        throw components::ComponentError("class " + classId + " in " + libraryPath + " is not a toolbox tool");
    }
    return hosted;
}

void ToolLoader::LoadRegisteredTools(std::vector<std::string>& problems) {
    tools_.clear();
    components::ComponentRegistry registry(store_);
    const auto commands = registry.ClassesImplementing(components::kCatalogCommandsCategory);
    for (const auto& classId : registry.ClassesImplementing(components::kToolboxToolsCategory)) {
        const auto library = registry.LibraryOfClass(classId);
        if (!library) {
            problems.push_back("class " + classId + " is listed as a tool but no library is registered for it");
            continue;
        }
        try {
            HostedTool hosted = CreateTool(classId, *library);
            // Being listed under the commands category is not enough; the object must implement
            // ICommand too.
            hosted.catalogCommand =
                hosted.command != nullptr && std::find(commands.begin(), commands.end(), classId) != commands.end();
            tools_.push_back(std::move(hosted));
        } catch (const std::exception& e) {
            problems.push_back(e.what());
        }
    }
}

}  // namespace zandrel
