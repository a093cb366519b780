// The version line; the build defines the project's version and writes the
// git description into a header of its own.
#include "command/vocabulary/version.h"

#include "tuvo_git_description.h"

#ifndef TUVO_VERSION
#define TUVO_VERSION "unknown"
#endif

namespace tuvo {

std::string version_line() {
    std::string line = "tuvo " TUVO_VERSION;
    const std::string description = TUVO_GIT_DESCRIPTION;
    if (!description.empty()) line += " (" + description + ")";
    return line;
}

}  // namespace tuvo
