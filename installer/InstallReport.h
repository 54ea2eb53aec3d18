#pragma once
// Where the installer tells each step it took and how it went: the command
// line prints them, the window keeps the failures for one box.

#include <string>

namespace quarnet::installer {

struct InstallStep {
    std::string action;  // "run /usr/bin/zregsvr /opt/quarnet/libquarnet.so /s"
    std::string result;  // "exit 0", "added", "skipped: ...", "failed: ..."
    // A step of the installer's own (the help's copy or its table entry) that
    // did not get done; the registration programs' exit codes are not judged.
    bool failed = false;
};

class InstallReport {
public:
    virtual ~InstallReport() = default;
    virtual void StepDone(const InstallStep& step) = 0;
};

}  // namespace quarnet::installer
