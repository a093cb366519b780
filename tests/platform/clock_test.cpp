// The local time of day and the date, to the hundredth of a second.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::platform {
namespace {

TEST(Clock, LocalTimesRoundTripAndCarryHundredths) {
    Timestamp instant{1700000000, 456789000};
    LocalTime local = to_local_time(instant);
    EXPECT_EQ(local.hundredths, 45);
    auto back = from_local_time(local);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->seconds, instant.seconds);
    LocalTime leap{2024, 2, 29, 12, 30, 15, 0, 0};
    auto leap_instant = from_local_time(leap);
    ASSERT_TRUE(leap_instant.has_value());
    LocalTime again = to_local_time(*leap_instant);
    EXPECT_EQ(again.year, 2024);
    EXPECT_EQ(again.month, 2);
    EXPECT_EQ(again.day, 29);
    EXPECT_EQ(again.weekday, 4);  // a Thursday
    LocalTime now = local_now();
    EXPECT_GE(now.year, 2024);
    EXPECT_LT(now.hundredths, 100);
}

}  // namespace
}  // namespace tuvo::platform
