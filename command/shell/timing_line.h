// The timing line shown after a shell command when the timing display is on:
// its start and stop clock texts and the time it took.
#pragma once

#include <string>
#include <string_view>

namespace tuvo {

// The time from start to stop ("HH:MM:SS.hh" each) as minutes, ":", seconds and
// hundredths ("2:42.76"); a stop before the start lies on the next day.
std::string elapsed_text(std::string_view start, std::string_view stop);

// "Start " + start + "   Stop " + stop + "   Elapsed " + the elapsed time.
std::string timing_line(std::string_view start, std::string_view stop);

}  // namespace tuvo
