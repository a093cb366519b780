// The spool file of /LD, /SD and /TF: a text file named by the
// command's output, appended to when it exists, written through a 4,096-byte
// buffer in lines ending with CR LF, and finished with one Ctrl-Z. A write
// error shows X15 with " - spooling canceled" once and ends the spooling; the
// command goes on without it.
#pragma once

#include <string>
#include <string_view>

#include "command/vocabulary/program_state.h"
#include "system/drive_services.h"

namespace tuvo {

class SpoolFile {
  public:
    static constexpr std::size_t kBufferSize = 4096;

    // Opens the file by its 11-character DOS name in the current directory of the drive.
    bool open(ProgramState& state, char drive, std::string_view name11);
    // Whether lines are still being written.
    bool is_open() const { return file_.is_open(); }
    // Writes one line and its CR LF.
    void write_line(ProgramState& state, std::string_view line);
    // Writes what is buffered and the final Ctrl-Z, and closes the file.
    void finish(ProgramState& state);

  private:
    bool flush(ProgramState& state);
    void cancel(ProgramState& state);

    AppendFile file_;
    std::string buffer_;
};

}  // namespace tuvo
