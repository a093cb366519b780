// Standard output as the stream of lines a headless run prints. Lines are
// gathered into large writes; into a pipe, a terminal or a device no line
// waits longer than a few milliseconds (it goes out with the next line, at the
// next look at the keyboard during long work, or before any wait), so that the
// reader at the other end sees it at once without a write for every line. A reader that has gone (a
// closed pipe) ends the program quietly, as the broken-pipe signal does for every filter.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace tuvo::platform {

class StandardOutput {
  public:
    // Looks at what standard output is to choose between writing each line and gathering.
    StandardOutput();
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;
    ~StandardOutput();

    // Writes text and a line feed.
    void write_line(std::string_view text);
    // Writes what is gathered; false when standard output could not take it.
    bool flush();
    // Writes what is gathered when the oldest of it has waited long enough for a reader.
    void flush_if_due();
    // Whether a write has failed (other than a closed pipe, which ends the program).
    bool failed() const { return failed_; }

  private:
    bool write_out(std::string_view bytes);

    std::string pending_;
    std::chrono::steady_clock::time_point pending_since_;
    bool line_by_line_ = true;
    bool failed_ = false;
};

}  // namespace tuvo::platform
