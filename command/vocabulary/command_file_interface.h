// What the main loop reads lines from: a command file being read (STD.TVC at
// start or the file of /XC), as program state holds it. system/command_file.h
// opens one and cuts its lines.
#pragma once

#include <cstdint>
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

}  // namespace tuvo
