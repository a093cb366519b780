/*
 * Turns running byte counts into a smoothed rate, a time left and short texts to show them. Counts
 * enter through record, which keeps the newest count apart from the last sample point;
 * seconds_left then joins the newest count with the smoothed rate. The formatting functions share
 * no state with the estimate and take plain numbers.
 */
#include "platform/progress_estimate.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace tuvo::platform {

void ProgressEstimate::record(std::int64_t now_ms, std::uint64_t done) {
    if (done < done_) done = done_;
    done_ = done;
    const std::int64_t elapsed = now_ms - sample_ms_;
    // Returning here leaves the sample point alone, so closely spaced calls add up until they span
    // 250 ms. It also keeps the division below away from an elapsed time of zero or less.
    if (elapsed < kSampleMs) return;
    const double measured =
        static_cast<double>(done - sample_done_) * 1000.0 / static_cast<double>(elapsed);
    // The weight of the new rate grows with the time it covers, so that irregular
    // checks smooth as evenly spaced ones do.
    const double weight = 1.0 - std::exp(-static_cast<double>(elapsed) / kSmoothingMs);
    // The first measurement is taken whole. Later, after 3,000 ms the weight is about 0.63, so a
    // rate of 100 measured at 200 moves to about 163.
    rate_ = rate_ ? *rate_ + weight * (measured - *rate_) : measured;
    sample_ms_ = now_ms;
    sample_done_ = done;
}

std::optional<std::int64_t> ProgressEstimate::seconds_left(std::uint64_t total) const {
    if (!rate_) return std::nullopt;
    // Tested before the zero rate, so finished work gives 0 even then, and the unsigned
    // subtraction below cannot wrap.
    if (done_ >= total) return 0;
    if (*rate_ <= 0.0) return std::nullopt;
    return static_cast<std::int64_t>(std::ceil(static_cast<double>(total - done_) / *rate_));
}

std::string format_duration(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    std::array<char, 32> text{};
    const std::int64_t hours = seconds / 3600;
    const std::int64_t minutes = seconds / 60 % 60;
    if (hours > 0) {
        std::snprintf(text.data(), text.size(), "%lld:%02lld:%02lld", static_cast<long long>(hours),
                      static_cast<long long>(minutes), static_cast<long long>(seconds % 60));
    } else {
        std::snprintf(text.data(), text.size(), "%lld:%02lld", static_cast<long long>(minutes),
                      static_cast<long long>(seconds % 60));
    }
    return text.data();
}

namespace {

constexpr std::array<const char*, 5> kUnits{"bytes", "KB", "MB", "GB", "TB"};

std::string with_separators(std::uint64_t value) {
    std::string digits = std::to_string(value);
    // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567 and
    // then 1,234,567.
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

}  // namespace

std::string format_amount(std::uint64_t bytes) {
    std::size_t unit = 0;
    std::uint64_t value = bytes;
    // The division drops the remainder, so 20,000 bytes show as 19 KB; the second test stops at TB
    // however large the value.
    while (value >= 10000 && unit + 1 < kUnits.size()) {
        value /= 1024;
        ++unit;
    }
    return with_separators(value) + " " + kUnits[unit];
}

std::string format_rate(double bytes_per_second) {
    // Starts at KB, so 512 bytes a second show as 0.5 KB/s.
    std::size_t unit = 1;
    double value = bytes_per_second / 1024.0;
    while (value >= 1000.0 && unit + 1 < kUnits.size()) {
        value /= 1024.0;
        ++unit;
    }
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.1f %s/s", value, kUnits[unit]);
    return text.data();
}

}  // namespace tuvo::platform
