// The rate and time left of long work from its progress points, on a clock the
// test drives.
#include "platform/progress_estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace tuvo::platform {
namespace {

// One progress report: the time on the clock whose start the constructor is given, and the total
// done so far, not the amount since the last point.
struct Point {
    std::int64_t ms;
    std::uint64_t done;
};

TEST(ProgressEstimate, RateAndTimeLeftFromPoints) {
    constexpr std::uint64_t kMB = 1024 * 1024;
    struct Case {
        const char* what;
        std::vector<Point> points;
        std::uint64_t total;
        std::optional<double> rate;  // bytes a second, within 1%
        std::optional<std::int64_t> left;
    };
    // The first sample sets the rate outright, with no pull towards zero: 10 MB after 1000 ms is
    // 10 MB/s, and the 90 MB left of 100 take 9 seconds. One byte left still counts as a second.
    // In the last case the count falls from 10 MB to 5 MB; the expected rate is the old one
    // decayed over 1000 ms, as if nothing had been done, and not a negative one.
    const std::vector<Case> cases = {
        {"no point yet", {}, 100 * kMB, std::nullopt, std::nullopt},
        {"points closer than a sample",
         {{100, kMB}, {200, 2 * kMB}},
         100 * kMB,
         std::nullopt,
         std::nullopt},
        {"a steady 10 MB/s",
         {{250, 2621440}, {500, 5242880}, {1000, 10 * kMB}},
         100 * kMB,
         10.0 * kMB,
         9},
        {"the time left rounds up", {{1000, 10 * kMB}}, 10 * kMB + 1, 10.0 * kMB, 1},
        {"work done leaves no time", {{1000, 10 * kMB}}, 10 * kMB, 10.0 * kMB, 0},
        {"done past the total leaves none", {{1000, 11 * kMB}}, 10 * kMB, 11.0 * kMB, 0},
        {"a stall has no time left", {{1000, 0}}, kMB, 0.0, std::nullopt},
        {"an hour and more", {{1000, kMB}}, 4000 * kMB, 1.0 * kMB, 3999},
        {"a count that goes back is kept",
         {{1000, 10 * kMB}, {2000, 5 * kMB}},
         20 * kMB,
         10.0 * kMB * std::exp(-1000.0 / ProgressEstimate::kSmoothingMs),
         2},
    };
    for (const Case& c : cases) {
        ProgressEstimate estimate(0);
        for (const Point& point : c.points)
            estimate.record(point.ms, point.done);
        // This must stop the test on a mismatch, because the rate is dereferenced below.
        ASSERT_EQ(estimate.rate().has_value(), c.rate.has_value()) << c.what;
        if (c.rate) {
            // The extra 1 keeps the tolerance above zero for the stalled case, whose expected rate
            // is 0.
            EXPECT_NEAR(*estimate.rate(), *c.rate, *c.rate / 100 + 1) << c.what;
        }
        EXPECT_EQ(estimate.seconds_left(c.total), c.left) << c.what;
    }
}

// One slow block in a steady copy moves the estimate a little, not to the slow rate,
// and the estimate comes back to the steady rate when the blocks are steady again.
TEST(ProgressEstimate, SettlesInsteadOfJumping) {
    constexpr std::uint64_t kPerSecond = 100 * 1000 * 1000;
    ProgressEstimate estimate(0);
    std::int64_t ms = 0;
    std::uint64_t done = 0;
    // Moves the shared clock and count on, so each call continues where the last one, or the stall
    // between them, ended. A second is four points of 25,000,000 bytes each.
    const auto steady = [&](int seconds) {
        for (int step = 0; step < seconds * 4; ++step) {
            ms += 250;
            done += kPerSecond / 4;
            estimate.record(ms, done);
        }
    };
    steady(5);
    EXPECT_NEAR(*estimate.rate(), kPerSecond, kPerSecond / 100);
    // One second with nothing done.
    ms += 1000;
    // The rate of this second alone is 0. Smoothing must keep the estimate between 60% and 90% of
    // the steady rate.
    estimate.record(ms, done);
    EXPECT_GT(*estimate.rate(), 0.6 * kPerSecond);
    EXPECT_LT(*estimate.rate(), 0.9 * kPerSecond);
    // The dip can be as deep as 40% and has to shrink below 1%, so the recovery gets more time
    // than the first run.
    steady(15);
    EXPECT_NEAR(*estimate.rate(), kPerSecond, kPerSecond / 100);
}

TEST(ProgressEstimate, Formats) {
    EXPECT_EQ(format_duration(0), "0:00");
    EXPECT_EQ(format_duration(59), "0:59");
    EXPECT_EQ(format_duration(61), "1:01");
    EXPECT_EQ(format_duration(3599), "59:59");
    EXPECT_EQ(format_duration(3600), "1:00:00");
    // 36061 is 10 hours, 1 minute and 1 second. The hours appear from 3600 on, and the minutes
    // then take two digits.
    EXPECT_EQ(format_duration(36061), "10:01:01");
    EXPECT_EQ(format_duration(-5), "0:00");
    EXPECT_EQ(format_amount(0), "0 bytes");
    EXPECT_EQ(format_amount(9999), "9,999 bytes");
    // The unit changes once the number would pass 9,999, and the fraction is cut, not rounded:
    // 10000 / 1024 is 9.77 and shows as 9 KB, 200000000 bytes are 190.7 MB and show as 190.
    EXPECT_EQ(format_amount(10000), "9 KB");
    EXPECT_EQ(format_amount(200000000), "190 MB");
    EXPECT_EQ(format_amount(9999ULL * 1024 * 1024), "9,999 MB");
    EXPECT_EQ(format_amount(4ULL << 40), "4,096 GB");
    // Rates keep one decimal and start at KB, so 512 bytes a second are 0.5 KB/s.
    EXPECT_EQ(format_rate(512.0), "0.5 KB/s");
    EXPECT_EQ(format_rate(999.0 * 1024), "999.0 KB/s");
    EXPECT_EQ(format_rate(85.3 * 1024 * 1024), "85.3 MB/s");
}

}  // namespace
}  // namespace tuvo::platform
