// The local time of day as the DOS clock gives it: hours, minutes, seconds and
// hundredths. The timing line of shell commands reads it before and after.
#pragma once

#include <string>

namespace tuvo::platform {

// The local time now as "HH:MM:SS.hh".
std::string time_of_day_text();

}  // namespace tuvo::platform
