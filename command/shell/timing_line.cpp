// The elapsed time is worked out field by field, as the clock texts give it:
// seconds and hundredths with a borrow from the minutes, hours across midnight.
#include "command/shell/timing_line.h"

#include <cstdio>

namespace tuvo {
namespace {

constexpr int kMinutesPerDay = 24 * 60;

struct ClockFields {
    int hours = 0;
    int minutes = 0;
    int hundredths = 0;  // seconds and hundredths, in hundredths
};

// A two-digit field at offset; a field that is not two digits counts as 0.
int two_digits(std::string_view text, std::size_t offset) {
    if (offset + 2 > text.size()) return 0;
    char tens = text[offset];
    char units = text[offset + 1];
    if (tens < '0' || tens > '9' || units < '0' || units > '9') return 0;
    return (tens - '0') * 10 + (units - '0');
}

ClockFields read_clock(std::string_view text) {
    return {two_digits(text, 0), two_digits(text, 3),
            two_digits(text, 6) * 100 + two_digits(text, 9)};
}

}  // namespace

std::string elapsed_text(std::string_view start, std::string_view stop) {
    ClockFields from = read_clock(start);
    ClockFields to = read_clock(stop);
    int hundredths = to.hundredths - from.hundredths;
    int borrow = 0;
    if (hundredths < 0) {
        hundredths += 6000;
        borrow = 1;
    }
    int hours = to.hours - from.hours;
    if (hours < 0) hours += 24;
    int minutes = hours * 60 + to.minutes - borrow - from.minutes;
    // Within the start's hour but earlier: the stop lies a whole day later.
    if (minutes < 0) minutes += kMinutesPerDay;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d.%02d", minutes, hundredths / 100, hundredths % 100);
    return text;
}

std::string timing_line(std::string_view start, std::string_view stop) {
    std::string line = "Start ";
    line += start;
    line += "   Stop ";
    line += stop;
    line += "   Elapsed ";
    line += elapsed_text(start, stop);
    return line;
}

}  // namespace tuvo
