#pragma once
// The command engine as the tool reaches it: the engine library in a known
// folder, loaded when the first engine object is made. A process that makes
// none (a check, a dialog that neither describes nor runs) never maps the
// engine, GDAL or PROJ. Once loaded the library stays to the end of the
// process: its objects and the signal handlers it installs may outlive any
// one caller.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace vel {

class VelAutomationServer;

class EngineLibrary {
public:
    // The engine library of folder; nothing is loaded yet.
    explicit EngineLibrary(const std::filesystem::path& folder);
    EngineLibrary(const EngineLibrary&) = delete;
    EngineLibrary& operator=(const EngineLibrary&) = delete;

    // The folder, resolved, when it holds the engine library; empty when it
    // does not. Loads nothing: the tool asks before a run whether an engine
    // is there (GetProcessingMode).
    std::string Folder() const;
    // A new engine object; the first one loads the library. Raises
    // vel::EngineError naming the library when it cannot be loaded.
    std::shared_ptr<VelAutomationServer> CreateServer();
    // vel::RemovePartialOutputsOnTermination of the library, which it loads.
    void RemovePartialOutputsOnTermination();

private:
    void* Entry(const char* name);
    void* Handle();

    std::filesystem::path file_;
    std::mutex loading_;
    void* handle_ = nullptr;
};

}  // namespace vel
