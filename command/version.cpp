// The version line; the build defines the two texts it is made of.
#include "command/version.h"

#ifndef TUVO_VERSION
#define TUVO_VERSION "unknown"
#endif
#ifndef TUVO_GIT_DESCRIPTION
#define TUVO_GIT_DESCRIPTION ""
#endif

namespace tuvo {

std::string version_line() {
    std::string line = "tuvo " TUVO_VERSION;
    const std::string description = TUVO_GIT_DESCRIPTION;
    if (!description.empty()) line += " (" + description + ")";
    return line;
}

}  // namespace tuvo
