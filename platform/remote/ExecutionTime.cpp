/*
 * Turns a start time typed by the user into an absolute time or an error status, and writes it
 * back as a Slurm delay or as local text. Parse tries the relative form first, then the calendar
 * form. Time 0 stands for at once, and a failed parse leaves it at 0 too, so check Status before
 * AtOnce.
 */
#include "platform/remote/ExecutionTime.h"

#include <cctype>
#include <cstdio>
#include <map>

#include "platform/remote/ServerStatus.h"

namespace zandrel::remote {
namespace {

bool AllDigits(const std::string& text) {
    // Nine digits at most keep std::stol within range.
    if (text.empty() || text.size() > 9) return false;
    for (const unsigned char c : text) {
        if (!std::isdigit(c)) return false;
    }
    return true;
}

// Seconds of "now", "now+N" or "now+Nunit"; false when it is not that form.
bool RelativeSeconds(const std::string& text, std::time_t& seconds) {
    static const std::map<std::string, std::time_t> units = {
        {"", 1},        {"second", 1},     {"seconds", 1}, {"minute", 60}, {"minutes", 60}, {"hour", 3600},
        {"hours", 3600}, {"day", 86400},   {"days", 86400}, {"week", 604800}, {"weeks", 604800}};
    if (text == "now") {
        seconds = 0;
        return true;
    }
    if (text.rfind("now+", 0) != 0) return false;
    std::size_t digits = 4;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    // "now+90minutes" gives the count "90" and the unit "minutes", so 90 * 60 = 5400 seconds. A
    // bare "now+" has an empty count and is refused.
    const std::string count = text.substr(4, digits - 4);
    const auto unit = units.find(text.substr(digits));
    if (!AllDigits(count) || unit == units.end()) return false;
    seconds = static_cast<std::time_t>(std::stol(count)) * unit->second;
    return true;
}

// A local date and time; false when it is not one, or not a real one (31 April).
bool LocalTime(const std::string& text, std::time_t& at) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char separator = 0;
    int consumed = 0;
    // Each %n records how far the scan got: 16 for "2030-05-01 09:30", 19 with ":15" added. Any
    // trailing text makes consumed differ from the length.
    const int fields = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d%n:%2d%n", &year, &month, &day, &separator,
                                   &hour, &minute, &consumed, &second, &consumed);
    if (fields < 6 || (separator != ' ' && separator != 'T') || consumed != static_cast<int>(text.size())) return false;
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // Lets mktime work out whether daylight saving applies on that date.
    parts.tm_isdst = -1;
    const std::tm asked = parts;
    at = std::mktime(&parts);
    // mktime normalises impossible dates, so 31 April comes back as 1 May and fails the
    // comparison. The hour is left out: a time skipped by a clock change can come back with
    // another hour and still pass, while hour 24 is caught by the changed day.
    return at != static_cast<std::time_t>(-1) && parts.tm_year == asked.tm_year && parts.tm_mon == asked.tm_mon &&
           parts.tm_mday == asked.tm_mday && parts.tm_min == asked.tm_min && parts.tm_sec == asked.tm_sec;
}

}  // namespace

ExecutionTime ExecutionTime::Parse(const std::string& text, std::time_t now) {
    ExecutionTime time;
    if (text.empty()) return time;
    std::time_t seconds = 0;
    std::time_t at = 0;
    if (RelativeSeconds(text, seconds)) {
        time.at_ = seconds > 0 ? now + seconds : 0;
    } else if (LocalTime(text, at)) {
        // With now at 1000, a time of 950 is within the grace and means at once, while 930 is
        // refused as passed.
        if (at < now - kGraceSeconds) {
            time.status_ = status::kTimePassed;
        } else {
            time.at_ = at > now ? at : 0;
        }
    } else {
        time.status_ = status::kBadTime;
    }
    return time;
}

std::string ExecutionTime::SlurmBeginTime(std::time_t now) const {
    // The start may have come since parsing; the result is then empty, not a zero or negative
    // delay.
    if (AtOnce() || at_ <= now) return {};
    return "now+" + std::to_string(at_ - now);
}

std::string ExecutionTime::LocalText() const { return AtOnce() ? std::string() : LocalText(at_); }

std::string ExecutionTime::LocalText(std::time_t at) {
    std::tm parts{};
    localtime_r(&at, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

}  // namespace zandrel::remote
