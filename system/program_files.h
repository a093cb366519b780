// The program-file locator: where TUVO finds the files it ships with or reads
// at start (STD.TVC, TUVO.HLP). It looks in the current directory of the current
// drive, then in the user's configuration directory ($XDG_CONFIG_HOME/tuvo, by
// default ~/.config/tuvo), then in each directory of PATH, then in the
// directory of the running executable.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/drives.h"
#include "platform/location.h"

namespace tuvo {

// Every file of that DOS name the locator finds, in the order it looks (each place once).
std::vector<platform::Location> program_file_places(const platform::Drives& drives,
                                                    std::string_view name);

// The first file of that DOS name the locator finds.
std::optional<platform::Location> locate_program_file(const platform::Drives& drives,
                                                      std::string_view name);

}  // namespace tuvo
