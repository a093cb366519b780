// The help viewer. This version ships no help file, so every topic is reported
// as not found and the caller shows X22.
#include "tools/help.h"

namespace tuvo {

bool show_help(ProgramState& /*state*/, int /*topic*/) {
    return false;
}

}  // namespace tuvo
