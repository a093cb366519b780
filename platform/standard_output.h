// Standard output as the stream of lines a headless run prints. Into a pipe,
// a terminal or a device each line is written as soon as it is complete, so
// that the reader at the other end sees it at once; into a regular file lines
// are gathered into large writes. A reader that has gone (a closed pipe) ends
// the program quietly, as the broken-pipe signal does for every filter.
#pragma once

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
    // Whether a write has failed (other than a closed pipe, which ends the program).
    bool failed() const { return failed_; }

  private:
    bool write_out(std::string_view bytes);

    std::string pending_;
    bool line_by_line_ = true;
    bool failed_ = false;
};

}  // namespace tuvo::platform
