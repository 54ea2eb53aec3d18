#pragma once
// Hands the requests of a run to a geoprocessing server as one job.

#include <string>
#include <vector>

namespace vel {
class VelAutomationServer;
}

namespace quarnet {

class RemoteJobSubmitter {
public:
    virtual ~RemoteJobSubmitter() = default;
    // 0 when the job was accepted (requestId set), 2 otherwise.
    virtual int SubmitRemoteJob(const std::string& commandName, vel::VelAutomationServer& engine,
                                const std::vector<std::string>& requests, const std::string& title,
                                const std::vector<std::string>& lockList, long& requestId) = 0;
};

}  // namespace quarnet
