// Configuration lines. The keyword table and the definition lines live here.
#include "system/config.h"

namespace tuvo {

bool run_definition_line(ProgramState&, std::string_view) {
    return false;
}

bool run_configuration_line(ProgramState&, std::string_view) {
    return false;
}

}  // namespace tuvo
