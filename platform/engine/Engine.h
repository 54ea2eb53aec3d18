#pragma once
// The engine object: runs the command lines of the tool's command language,
// one at a time, and keeps its variables and its precision settings.
//
// Lines it knows (command words in any case, words separated by blanks):
//   /* ...                                   a comment; nothing happens
//   PRECISION SINGLE|DOUBLE [HIGHEST|LOWEST|SINGLE|DOUBLE]
//   PROJECT GRID IN OUT PRJ METHOD CELLSIZE X Y   "#" for an unset option
//   PROJECT COVER IN OUT PRJ
//   &DESCRIBE PATH                           sets PRJ$UNITS, PRJ$NAME, PRJ$ZONE, PRJ$DATUM, PRJ$SPHEROID
//   &S .NAME [SHOW CONVERTDRIVE2UNC D:\]     the network form of a drive root
//   &S .NAME VALUE                           sets a user variable to the rest of the line
//   LOCKMANAGER DATASET SET|CLEAR READ|WRITE|SCHEMAWRITE
// Arguments are taken literally: nothing in a path is expanded or run.
// A message line that begins with "Warning: " marks a warning; a command
// that succeeds with such a line ended with warnings. A Project whose
// progress sink answers stop before the output is in place fails, saying it
// was cancelled, and leaves nothing.

#include <map>
#include <memory>
#include <string>

#include "platform/engine/api/VelAutomationServer.h"
#include "platform/engine/api/WarningPrefix.h"

namespace ostrel {
class LockManager;
}

namespace vel {

class Engine final : public VelAutomationServer {
public:
    Engine();
    ~Engine() override;

    int Command(MessageList* messages, const std::string& line) override;
    std::string GetVariable(const std::string& name) override;
    void SetProgressSink(ProgressSink sink) override;

    const std::string& PrecisionNew() const { return precisionNew_; }
    const std::string& PrecisionDerived() const { return precisionDerived_; }

    // Drive roots and their network forms, from VEL_DRIVE_SHARES: entries
    // "D:\=\\server\share\" separated by ";".
    static constexpr const char* kDriveSharesVariable = "VEL_DRIVE_SHARES";

private:
    void Run(const std::string& line, MessageList& out);
    void RunPrecision(const std::string& arguments, MessageList& out);
    void RunProject(const std::string& arguments, MessageList& out);
    void RunDescribe(const std::string& arguments);
    void RunSet(const std::string& arguments);
    void RunLockManager(const std::string& arguments, MessageList& out);
    ProgressSink StoppableProgress(const std::string& output) const;
    void SetVariable(const std::string& name, const std::string& value);
    static std::string ConvertDriveToUnc(const std::string& drive);

    std::map<std::string, std::string> variables_;  // by upper-case name
    std::string precisionNew_ = "SINGLE";
    std::string precisionDerived_ = "HIGHEST";
    std::unique_ptr<ostrel::LockManager> locks_;
    ProgressSink progress_;
};

}  // namespace vel
