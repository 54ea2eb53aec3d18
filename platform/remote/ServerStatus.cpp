#include "platform/remote/ServerStatus.h"

#include <map>

namespace zandrel::remote::status {

int OfTransport(TransportFault fault) {
    switch (fault) {
        case TransportFault::None: return kAccepted;
        case TransportFault::BadAddress:
        case TransportFault::HostNotFound: return kNotFound;
        case TransportFault::NotListening: return kNotRunning;
        case TransportFault::TimedOut: return kNoAnswer;
        case TransportFault::Tls: return kConnectionRefused;
        case TransportFault::TooLarge:
        case TransportFault::Broken: return kNotSent;
        case TransportFault::Stopped: return kStopped;
    }
    return kNotSent;
}

int OfSlurmError(int code) {
    static const std::map<int, int> statuses = {
        {11, kQueueFull},           // EAGAIN: MaxJobCount reached
        {1001, kNotRunning},        // slurmrestd cannot reach slurmctld
        {1002, kNotSent},
        {1003, kNotSent},
        {1004, kNotSent},
        {1007, kPasswordRefused},   // authentication
        {1013, kNotRunning},
        {1800, kNotRunning},
        {1801, kNotSent},
        {1802, kNotSent},
        {1803, kNotSent},
        {2000, kNoInstance},        // invalid partition name
        {2001, kNoInstance},        // no partition given and none is the default
        {2002, kNoAccess},          // access denied
        {2003, kNoAccess},          // not in the partition's groups
        {2009, kNoCommands},        // no script
        {2010, kLoginRefused},      // user id missing
        {2027, kNotRunning},        // controller in standby
        {2045, kNoAccess},          // invalid account
        {2050, kQueueFull},         // accounting policy: too many jobs
        {2052, kNoAccess},          // reservation access
        {2054, kBadTime},           // invalid time value
        {2066, kNoAccess},          // invalid QOS
        {2070, kNoInstance},        // partition not available
        {2074, kQueueFull},         // QOS threshold
        {2101, kNoInstance},        // partition down
        {2105, kNotRunning},        // submissions disabled
        {2113, kLoginRefused},      // group id missing
        {2131, kNotRunning},
        {5000, kNotSent},
        {5001, kNotSent},
        {5002, kNotSent},
        {5003, kNotSent},
        {5004, kNoAnswer},
        {5005, kPasswordRefused},   // what slurmrestd answers for a token slurmctld refused
    };
    if (code >= 6000 && code <= 6008) return kPasswordRefused;
    const auto found = statuses.find(code);
    return found != statuses.end() ? found->second : kJobRefused;
}

int OfHttpStatus(long httpStatus) {
    if (httpStatus >= 200 && httpStatus < 300) return kAccepted;
    switch (httpStatus) {
        case 401: return kPasswordRefused;
        case 403: return kNoAccess;
        case 404: return kNotFound;
        case 408:
        case 504: return kNoAnswer;
        case 429:
        case 503: return kQueueFull;
        default: return httpStatus >= 500 ? kNotSent : kJobRefused;
    }
}

}  // namespace zandrel::remote::status
