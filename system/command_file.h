// A command file being read by the main loop: STD.TVC at start or the file of
// /XC. Lines are read one at a time into the 77-character input line: a longer
// line goes on as the next line, NUL bytes read as blanks, CR LF, LF or CR end a
// line, and Ctrl-Z or the physical end ends the file. A line that is UTF-8 text
// (a file written on the host) is taken into code page 437; any other line is
// code page 437 as it stands. Whatever the bytes are,
// every read makes progress, so no content can make the reader loop or fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "command/vocabulary/command_file_interface.h"

namespace tuvo {

namespace platform {
class DosFile;
struct Location;
}  // namespace platform

// Reads up to size bytes at offset into buffer; returns how many were read
// (0 at the physical end or on a read error).
using ReadAt = std::function<std::size_t(std::uint64_t offset, char* buffer, std::size_t size)>;

// Cuts command-file lines out of a byte stream read in blocks.
class CommandFileLines {
  public:
    static constexpr std::size_t kLineCapacity = 77;
    static constexpr std::size_t kBlockSize = 4096;

    CommandFileLines(ReadAt read_at, std::uint64_t offset);
    // Reads the next line into line; false at the end of the file.
    bool next_line(std::string& line);
    // The byte offset just after the last line read.
    std::uint64_t offset() const { return offset_; }

  private:
    // The byte at offset_, or -1 at the end of the bytes.
    int peek();
    // Cuts the next line's bytes into line; false at the end of the file.
    bool cut_line(std::string& line);

    ReadAt read_at_;
    std::uint64_t offset_;
    std::vector<char> block_;
    std::uint64_t block_start_ = 0;
    bool ended_ = false;
};

// Reads an open file as a command file from offset on; host_path names it for a chain.
std::unique_ptr<CommandFile> command_file_over(platform::DosFile file, std::string host_path,
                                               std::uint64_t offset = 0);

// Opens the command file at a location; nullptr when it cannot be opened.
std::unique_ptr<CommandFile> open_command_file(const platform::Location& file);

// Opens a command file by its host path at an offset (0 for a new file, or what
// a chain carried); nullptr when it cannot be opened.
std::unique_ptr<CommandFile> open_command_file(const std::string& host_path,
                                               std::uint64_t offset = 0);

}  // namespace tuvo
