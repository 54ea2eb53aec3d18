#pragma once
// The tools the host finds registered: every class recorded under the
// toolbox tools category, created from its registered library and seen
// through the host interfaces it implements. The libraries stay loaded as
// long as the loader lives, and the tools go before their libraries.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/components/Component.h"
#include "platform/components/ComponentLibraryFile.h"
#include "platform/host/ICommand.h"
#include "platform/host/IToolboxTool.h"
#include "platform/host/IZandrelFind.h"
#include "platform/host/IZandrelODE.h"
#include "platform/host/IZandrelTool.h"

namespace zandrel::registry {
class RegistryStore;
}

namespace zandrel {

struct HostedTool {
    std::string classId;
    components::ComponentPtr object;
    // Each is null when the tool does not implement that interface; a hosted
    // tool has at least IZandrelTool or IToolboxTool.
    ICommand* command = nullptr;
    IToolboxTool* toolbox = nullptr;
    IZandrelTool* tool = nullptr;
    IZandrelODE* ode = nullptr;
    IZandrelFind* find = nullptr;
    // Listed as a catalog command as well.
    bool catalogCommand = false;
};

class ToolLoader {
public:
    explicit ToolLoader(registry::RegistryStore& store);
    ~ToolLoader();

    // Loads every registered tool; what cannot be loaded is skipped and
    // described in problems.
    void LoadRegisteredTools(std::vector<std::string>& problems);
    std::vector<HostedTool>& Tools() { return tools_; }

private:
    const components::ComponentLibraryFile& Library(const std::string& path);
    HostedTool CreateTool(const std::string& classId, const std::string& libraryPath);

    registry::RegistryStore& store_;
    std::map<std::string, std::unique_ptr<components::ComponentLibraryFile>> libraries_;
    std::vector<HostedTool> tools_;
};

}  // namespace zandrel
