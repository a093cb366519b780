// The execution context's shared helpers.
#include "command/vocabulary/execution_context.h"

namespace tuvo {

void quit_command(ProgramState& state, ExecutionContext& context) {
    state.screen.write("^C");
    state.screen.newline();
    context.quit = true;
}

}  // namespace tuvo
