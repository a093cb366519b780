// The program's version as the build knows it: the project's version, and the
// git description of the source tree when it was built from a clone.
#pragma once

#include <string>

namespace tuvo {

// "tuvo 6.01", or "tuvo 6.01 (v6.01-12-gabc1234)" when built from a clone.
std::string version_line();

}  // namespace tuvo
