#pragma once
// The command engine's automation object: it runs one command line at a time
// and keeps the variables those lines set. Command and GetVariable are the
// whole contract between the tool and the engine; progress is our own addition.

#include <memory>
#include <string>

#include "platform/engine/api/ProgressSink.h"

namespace vel {

class MessageList;

class VelAutomationServer {
public:
    virtual ~VelAutomationServer() = default;
    // Runs one command line; 0 is success. When messages is given, the lines
    // the command reports are appended to it.
    virtual int Command(MessageList* messages, const std::string& line) = 0;
    // The current value of an engine variable (".name" for a user variable,
    // "GROUP$NAME" for a describe value); empty when it is not set.
    virtual std::string GetVariable(const std::string& name) = 0;

    // Our own extension of the contract: while a command runs, how far it has
    // got, now and then (a Project Grid or Cover from start to end). The sink
    // is called on the thread that runs Command, between steps of the work,
    // so a window may repaint there. A sink that answers false cancels the
    // command, as a GDAL progress function answering FALSE stops its work:
    // the command then fails saying so and leaves no output. An engine that
    // cannot tell, or a caller that sets none, sees no change; an empty sink
    // stops the reports.
    virtual void SetProgressSink(ProgressSink sink) { (void)sink; }
};

// The one factory of engine objects; the host and the dialog both use it.
std::shared_ptr<VelAutomationServer> CreateVelAutomationServer();
// The folder of the engine library itself: the engine that comes with the
// tool, for when no installation is registered.
std::string EngineLibraryFolder();
// For a program that runs the engine: SIGTERM, SIGINT and SIGHUP first remove
// the hidden folders of the outputs being written, then end the process as
// the signal does. A signal the program ignores stays ignored; a host with
// handlers of its own does not call this.
void RemovePartialOutputsOnTermination();

}  // namespace vel
