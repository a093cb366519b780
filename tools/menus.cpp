// The menus are not part of this version yet: opening them says so on one line
// and the prompt comes back.
#include "tools/menus.h"

#include <string_view>

namespace tuvo {
namespace {

constexpr std::string_view kNotAvailable = "The menus are not available in this version";

}  // namespace

LoopStep open_menus(ProgramState& state) {
    state.screen.carriage_return();
    state.screen.write(kNotAvailable);
    state.screen.clear_to_eol();
    state.screen.newline();
    return LoopStep::read_next_line;
}

}  // namespace tuvo
