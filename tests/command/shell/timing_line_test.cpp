// The timing line: field-by-field elapsed time, borrows and midnight.
#include "command/shell/timing_line.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

TEST(TimingLine, ShowsStartStopAndElapsed) {
    EXPECT_EQ(timing_line("10:15:02.31", "10:17:45.07"),
              "Start 10:15:02.31   Stop 10:17:45.07   Elapsed 2:42.76");
}

TEST(TimingLine, ElapsedCases) {
    struct Case {
        const char* start;
        const char* stop;
        const char* elapsed;
    };
    const Case cases[] = {
        {"23:59:58.00", "00:00:03.50", "0:05.50"},  // across midnight
        {"10:00:00.00", "10:00:00.00", "0:00.00"},
        {"10:00:59.99", "10:01:00.00", "0:00.01"},   // hundredths borrow through the seconds
        {"09:58:30.00", "11:02:10.25", "63:40.25"},  // minutes without leading zeros past 60
        {"00:00:00.00", "23:59:59.99", "1439:59.99"},
        {"10:30:00.00", "10:20:00.00", "1430:00.00"},  // earlier in the same hour: the next day
    };
    for (const Case& c : cases) {
        EXPECT_EQ(elapsed_text(c.start, c.stop), c.elapsed) << c.start << " -> " << c.stop;
    }
}

}  // namespace
}  // namespace tuvo
