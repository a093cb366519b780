// How fast a piece of long work goes and how long it still needs, from the
// points (time, bytes done) that its checks report: the rate between points a
// quarter of a second or more apart, smoothed by an exponentially weighted
// average with a time constant of a few seconds, so that the estimate settles
// instead of jumping with every slow or quick block. Times are milliseconds on
// a steady clock that the caller reads (a test passes its own).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tuvo::platform {

class ProgressEstimate {
  public:
    static constexpr std::int64_t kSampleMs = 250;
    static constexpr double kSmoothingMs = 3000.0;

    // An estimate of work that began at start_ms with nothing done.
    explicit ProgressEstimate(std::int64_t start_ms = 0) : sample_ms_(start_ms) {}

    // The bytes done so far, as counted at now_ms (never fewer than before).
    void record(std::int64_t now_ms, std::uint64_t done);
    // Bytes a second; nothing until a quarter of a second of work has been seen.
    std::optional<double> rate() const { return rate_; }
    // Whole seconds left (rounded up) to reach `total` at the rate; nothing without a rate,
    // or when the rate is 0 and work is left.
    std::optional<std::int64_t> seconds_left(std::uint64_t total) const;
    // The bytes counted last.
    std::uint64_t done() const { return done_; }

  private:
    std::int64_t sample_ms_;
    std::uint64_t sample_done_ = 0;
    std::uint64_t done_ = 0;
    std::optional<double> rate_;
};

// A span of seconds as m:ss, or h:mm:ss from an hour on.
std::string format_duration(std::int64_t seconds);

// An amount of bytes in the largest unit that keeps four figures: "950 bytes", "12,400 KB",
// "3,214 MB", "17 GB" (units of 1,024).
std::string format_amount(std::uint64_t bytes);

// A rate in bytes a second with one decimal in its unit: "850.0 KB/s", "85.3 MB/s".
std::string format_rate(double bytes_per_second);

}  // namespace tuvo::platform
