// The spool file of /LD, /SD and /TF: a text file named by the
// command's output, appended to when it exists, written through a 4,096-byte
// buffer in lines ending with CR LF, and finished with one Ctrl-Z. A write
// error shows X15 with " - spooling canceled" once and ends the spooling; the
// command goes on without it.
//
// The execution context holds one for each command, so the handle is declared
// here; the writing (files/spool_file.cpp) keeps the open file and its buffer.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace tuvo {

struct ProgramState;

class SpoolFile {
  public:
    static constexpr std::size_t kBufferSize = 4096;

    SpoolFile();
    ~SpoolFile();
    SpoolFile(SpoolFile&&) noexcept;
    SpoolFile& operator=(SpoolFile&&) noexcept;

    // Opens the file by its 11-character DOS name in the current directory of the drive.
    bool open(ProgramState& state, char drive, std::string_view name11);
    // Whether lines are still being written.
    bool is_open() const;
    // Writes one line and its CR LF.
    void write_line(ProgramState& state, std::string_view line);
    // Writes what is buffered and the final Ctrl-Z, and closes the file.
    void finish(ProgramState& state);

  private:
    struct Writing;

    bool flush(ProgramState& state);
    void cancel(ProgramState& state);

    std::unique_ptr<Writing> writing_;  // the open file and its buffer, from the first open on
};

}  // namespace tuvo
