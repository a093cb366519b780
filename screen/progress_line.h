// The progress line of long work: once a piece of work (one file's copy,
// search or compare, a pass of a command over its files, a scan) has run half
// a second, a reverse-video line over the screen's last row tells what is done
// to which file, how far it has come, its rate, the time it still needs and
// which file of how many, or that Ctrl+S holds it. The line is shown by the
// backend over the screen, not written into it, so the screen, its dumps and
// the rows that scroll off it never hold it; a backend nobody sees (headless,
// pipe runs) shows nothing. It is redrawn at most four times a second and
// taken down when the work ends, the terminal then showing the screen as the
// work left it. The work calls it at the checks it already makes between
// blocks, chunks and files; a check costs a clock read.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/progress_estimate.h"

namespace tuvo {

class Backend;
class Keyboard;
class Screen;

struct ProgressSettings {
    static constexpr int kDefaultAfterMs = 500;
    bool shown = true;               // off: the user switched the line off
    int after_ms = kDefaultAfterMs;  // how long a piece runs before the line shows
    int slow_checks_ms = 0;          // test interface: every check of long work waits this long
};

// What the line tells, apart from the clock.
struct ProgressView {
    std::string verb;  // "Copy", "Search"
    std::string name;  // the file's name ("NAME    .EXT" shows as NAME.EXT)
    std::uint64_t done = 0;
    std::optional<std::uint64_t> total;  // bytes, when known
    std::size_t file = 0;                // the file of a pass, from 1; 0: no pass
    std::size_t files = 0;               // the files the pass found; 0: not known
    std::string unit = "file";           // what a pass goes over
    std::optional<double> rate;          // bytes a second
    std::optional<std::int64_t> seconds_left;
    bool paused = false;
    bool bytes = false;  // the piece counts bytes (a pass alone counts files)
};

// The text of the line (code page 437), at most 80 characters.
std::string progress_text(const ProgressView& view);

class ProgressLine {
  public:
    static constexpr std::int64_t kRedrawMs = 250;

    // Shows on `backend` over `screen`; told by `keyboard` of Ctrl+S pauses.
    ProgressLine(Backend& backend, const Screen& screen, Keyboard& keyboard,
                 ProgressSettings settings);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine();

    // A command's pass over the files it found (`files`, 0 when not known beforehand), or
    // over other units (directories): each file's piece tells which it is.
    class Pass {
      public:
        Pass(ProgressLine& line, std::string_view verb, std::size_t files,
             std::string_view unit = "file");
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        ~Pass();
        // The check before each file (index from 1).
        void at_file(std::size_t index, std::string_view name) { line_.at_file(index, name); }

      private:
        ProgressLine& line_;
        bool owner_;
    };

    // One piece of work on one file: `total` bytes when known. A piece begun inside
    // another counts for the outer one.
    class Piece {
      public:
        Piece(ProgressLine& line, std::string_view verb, std::string_view name,
              std::optional<std::uint64_t> total);
        Piece(const Piece&) = delete;
        Piece& operator=(const Piece&) = delete;
        ~Piece();
        // The check between units of the piece: `done` bytes so far.
        void advance(std::uint64_t done) {
            if (owner_) line_.advance(done);
        }

      private:
        ProgressLine& line_;
        bool owner_;
    };

    // The settings in force.
    const ProgressSettings& settings() const { return settings_; }

  private:
    using Clock = std::chrono::steady_clock;

    void at_file(std::size_t index, std::string_view name);
    void advance(std::uint64_t done);
    // The test interface's slow work: the time a unit of work takes before its check.
    void slow_down() const;
    void check(std::int64_t wall);
    void paused(bool on);
    std::int64_t wall_ms() const;
    std::int64_t work_ms(std::int64_t wall) const { return wall - paused_total_ms_; }
    void draw(std::int64_t wall);
    void take_down();

    Backend& backend_;
    const Screen& screen_;
    Keyboard& keyboard_;
    ProgressSettings settings_;
    Clock::time_point epoch_;

    bool pass_ = false;
    bool piece_ = false;
    ProgressView view_;
    std::int64_t began_ms_ = 0;  // wall clock: the pass's start, else the piece's
    std::int64_t drawn_ms_ = 0;
    bool drawn_ = false;
    std::int64_t pause_began_ms_ = 0;
    std::int64_t paused_total_ms_ = 0;
    platform::ProgressEstimate estimate_;
};

}  // namespace tuvo
