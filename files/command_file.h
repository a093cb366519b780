// A command file being read by the main loop: STD.TVC at start or the file of
// /XC. Lines are read one at a time into the 77-character input line.
#pragma once

#include <string>

namespace tuvo {

class CommandFile {
  public:
    virtual ~CommandFile() = default;
    // Reads the next line into line; false at the end of the file.
    virtual bool next_line(std::string& line) = 0;
};

}  // namespace tuvo
