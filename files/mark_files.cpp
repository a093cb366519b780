// The mark step while this build has no file-list screen: /MK says so and
// processes no file, so that nothing is done to files the user did not choose.
#include "files/mark_files.h"

namespace tuvo {

MarkOutcome mark_files(ProgramState& state, ExecutionContext& /*context*/) {
    state.screen.write("Marking files (/MK) is not available in this version");
    state.screen.newline();
    return MarkOutcome::none_marked;
}

}  // namespace tuvo
