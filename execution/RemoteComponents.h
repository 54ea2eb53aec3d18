#pragma once
// The remote-processing components of the host family that a submission
// uses: the scheduling dialog, the server job object and the password
// converter.

#include <memory>
#include <string>
#include <vector>

namespace quarnet {

class SchedulingDialog {
public:
    virtual ~SchedulingDialog() = default;
    virtual void SetConnection(const std::string& connection) = 0;
    virtual std::string Connection() const = 0;
    // Blocks until the user closes the dialog.
    virtual void Show() = 0;
    // Empty when the user cancelled.
    virtual std::string ExecutionTime() const = 0;
};

class ServerJob {
public:
    virtual ~ServerJob() = default;
    virtual void SetServerName(const std::string& name) = 0;
    virtual void SetServerInstance(const std::string& instance) = 0;
    virtual void SetEngineKind(const std::string& kind) = 0;
    virtual void SetUserLogin(const std::string& login) = 0;
    virtual void SetUserPassword(const std::string& password) = 0;
    // The certificates the server's must chain to; empty: the system's.
    virtual void SetCertificateAuthority(const std::string& caFile) = 0;
    // 0 when the job was accepted and requestId is set; else an error status.
    virtual int SubmitJob(long& requestId, const std::vector<std::string>& commands, std::string& executionTime,
                          const std::string& jobTitle) = 0;
    // The server's own words for the last refusal, when it gave any.
    virtual std::string ServerReason() const { return {}; }
    // Whether the last refusal was the job object's own, made before
    // anything was sent: its reason is then no words of the server's.
    virtual bool RefusedHere() const { return false; }
};

class PasswordConverter {
public:
    virtual ~PasswordConverter() = default;
    // The stored, protected password in the form the job object takes.
    virtual std::string Net2Mem(const std::string& storedPassword) = 0;
};

class RemoteComponents {
public:
    virtual ~RemoteComponents() = default;
    virtual std::unique_ptr<SchedulingDialog> CreateSchedulingDialog() = 0;
    virtual std::unique_ptr<ServerJob> CreateServerJob() = 0;
    virtual std::unique_ptr<PasswordConverter> CreatePasswordConverter() = 0;
};

}  // namespace quarnet
