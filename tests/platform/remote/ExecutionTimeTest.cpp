/*
 * Feeds start times through the parser against a fixed current time and compares the status, the
 * begin time for Slurm and the local time for the history. A start at or just before the current
 * time counts as at once and leaves both texts empty.
 */
#include "platform/remote/ExecutionTime.h"

#include <gtest/gtest.h>

#include "platform/remote/ServerStatus.h"

namespace zandrel::remote {
namespace {

std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second = 0) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // Lets mktime find out whether daylight saving time applies on that date.
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

TEST(ExecutionTime, FormsAndRefusals) {
    // The current time is 21:00:00, so 22:00:30 is 3600 + 30 seconds away and becomes now+3630.
    // 20:59:30 still counts as now, while 20:58:00 has passed; 30 February is refused and not
    // carried over into March.
    const std::time_t now = LocalTime(2027, 1, 5, 21, 0, 0);
    const struct {
        const char* text;
        int status;
        const char* beginTime;  // what Slurm is told
        const char* local;      // what the history records (empty: the time of submission)
    } cases[] = {
        {"", 0, "", ""},
        {"2027-01-05 22:00:00", 0, "now+3600", "2027-01-05 22:00:00"},
        {"2027-01-05 22:00", 0, "now+3600", "2027-01-05 22:00:00"},
        {"2027-01-05T22:00:30", 0, "now+3630", "2027-01-05 22:00:30"},
        {"2027-01-05 21:00:00", 0, "", ""},                       // now
        {"2027-01-05 20:59:30", 0, "", ""},                       // the minute that just began
        {"2027-01-05 20:58:00", status::kTimePassed, "", ""},
        {"now", 0, "", ""},
        {"now+90", 0, "now+90", "2027-01-05 21:01:30"},
        {"now+10minutes", 0, "now+600", "2027-01-05 21:10:00"},
        {"now+2hours", 0, "now+7200", "2027-01-05 23:00:00"},
        {"now+1day", 0, "now+86400", "2027-01-06 21:00:00"},
        {"now+10fortnights", status::kBadTime, "", ""},
        {"now+", status::kBadTime, "", ""},
        {"tomorrow", status::kBadTime, "", ""},
        {"2027-02-30 10:00", status::kBadTime, "", ""},
        {"2027-01-05 25:00", status::kBadTime, "", ""},
        {"2027-01-05 22:00 extra", status::kBadTime, "", ""},
        {"2027-01-05", status::kBadTime, "", ""},
    };
    for (const auto& c : cases) {
        // The same current time goes into both calls, as the begin time is told to Slurm as a
        // distance from it.
        const ExecutionTime time = ExecutionTime::Parse(c.text, now);
        EXPECT_EQ(time.Status(), c.status) << c.text;
        EXPECT_EQ(time.SlurmBeginTime(now), c.beginTime) << c.text;
        EXPECT_EQ(time.LocalText(), c.local) << c.text;
    }
}

}  // namespace
}  // namespace zandrel::remote
