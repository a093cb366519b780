// The DOS-style clock text from the host's real-time clock and local time zone.
#include "platform/time_of_day.h"

#include <time.h>

#include <cstdio>

namespace tuvo::platform {

std::string time_of_day_text() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", local.tm_hour % 100, local.tm_min % 100,
                  local.tm_sec % 100, static_cast<int>(now.tv_nsec / 10000000) % 100);
    return text;
}

}  // namespace tuvo::platform
