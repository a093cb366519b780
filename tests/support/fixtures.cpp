// The shared test helpers.
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>

namespace tuvo::test {

// Stamps files with a local calendar time and cuts printed text into pages of lines.
void set_time(const std::filesystem::path& path, int year, int month, int day, int hour,
              int minute) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // Lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    const std::time_t when = std::mktime(&tm);
    utimbuf times{when, when};
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

// Starts with one page, so empty text gives a single page without lines, and a form feed at the
// very end adds an empty page.
std::vector<std::vector<std::string>> pages_of(const std::string& printed) {
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    for (char c : printed) {
        if (c == '\f') {
            pages.emplace_back();
        } else if (c == '\n') {
            pages.back().push_back(line);
            line.clear();
        } else if (c != '\r') {
            line.push_back(c);
        }
    }
    return pages;
}

}  // namespace tuvo::test
