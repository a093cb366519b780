// The clock through clock_gettime, localtime_r and mktime (the host's time zone).
#include "platform/clock.h"

#include <time.h>

#include <cerrno>

namespace tuvo::platform {

Timestamp now() {
    timespec ts{};
    // CLOCK_REALTIME follows the host's clock, which can be set, so a later call may give an
    // earlier instant.
    clock_gettime(CLOCK_REALTIME, &ts);
    return {static_cast<std::int64_t>(ts.tv_sec), static_cast<std::uint32_t>(ts.tv_nsec)};
}

LocalTime local_now() {
    return to_local_time(now());
}

LocalTime to_local_time(Timestamp instant) {
    time_t seconds = static_cast<time_t>(instant.seconds);
    tm broken{};
    // A failed conversion gives the default LocalTime, midnight on 1 January 1980, and not an
    // error.
    if (localtime_r(&seconds, &broken) == nullptr) return {};
    LocalTime local;
    local.year = broken.tm_year + 1900;
    local.month = broken.tm_mon + 1;
    local.day = broken.tm_mday;
    local.hour = broken.tm_hour;
    local.minute = broken.tm_min;
    local.second = broken.tm_sec;
    // Whole hundredths, rounded down: 987,654,321 ns gives 98 and 999,999,999 ns gives 99.
    local.hundredths = static_cast<int>(instant.nanoseconds / 10'000'000U);
    local.weekday = broken.tm_wday;
    return local;
}

std::optional<Timestamp> from_local_time(const LocalTime& local) {
    tm broken{};
    broken.tm_year = local.year - 1900;
    broken.tm_mon = local.month - 1;
    broken.tm_mday = local.day;
    broken.tm_hour = local.hour;
    broken.tm_min = local.minute;
    broken.tm_sec = local.second;
    // With -1, mktime itself works out whether daylight saving time applies. It also carries over
    // days out of range: 31 February 2026 becomes 3 March.
    broken.tm_isdst = -1;
    // The result -1 is also a valid instant, the second before the epoch, so errno, cleared here,
    // tells it from a failure.
    errno = 0;
    time_t seconds = mktime(&broken);
    if (seconds == static_cast<time_t>(-1) && errno != 0) return std::nullopt;
    int hundredths = local.hundredths < 0 ? 0 : (local.hundredths > 99 ? 99 : local.hundredths);
    return Timestamp{static_cast<std::int64_t>(seconds),
                     static_cast<std::uint32_t>(hundredths) * 10'000'000U};
}

}  // namespace tuvo::platform
