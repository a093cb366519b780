// A command file being read by the main loop: STD.TVC at start or the file of
// /XC. Lines are read one at a time into the 77-character input line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tuvo {

class CommandFile {
  public:
    virtual ~CommandFile() = default;
    // Reads the next line into line; false at the end of the file.
    virtual bool next_line(std::string& line) = 0;
    // The host path of the file (what a chain through tuvo.ov1 carries to reopen it).
    virtual const std::string& host_path() const = 0;
    // The byte offset just after the last line read.
    virtual std::uint64_t offset() const = 0;
};

// Opens a command file by its host path and goes to offset (0 for a new file);
// nullptr when the file cannot be opened.
std::unique_ptr<CommandFile> open_command_file(const std::string& host_path,
                                               std::uint64_t offset = 0);

}  // namespace tuvo
