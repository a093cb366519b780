// The host's clock in TUVO's terms: instants as host timestamps (seconds and
// nanoseconds) and the local date and time they show as, down to hundredths.
#pragma once

#include <cstdint>
#include <optional>

namespace tuvo::platform {

// An instant as the host file system keeps it.
struct Timestamp {
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    friend bool operator==(const Timestamp&, const Timestamp&) = default;
};

// A local date and time, broken down.
struct LocalTime {
    int year = 1980;  // full year, 1987 or 2026
    int month = 1;    // 1-12
    int day = 1;      // 1-31
    int hour = 0;     // 0-23
    int minute = 0;
    int second = 0;
    int hundredths = 0;
    int weekday = 0;  // 0 Sunday to 6 Saturday
    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

// The current instant.
Timestamp now();

// The current local date and time, with hundredths of a second.
LocalTime local_now();

// The local date and time of an instant.
LocalTime to_local_time(Timestamp instant);

// The instant of a local date and time (weekday ignored); nothing when it cannot be represented.
std::optional<Timestamp> from_local_time(const LocalTime& local);

}  // namespace tuvo::platform
