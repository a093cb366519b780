// The mark step of the per-file commands (/MK): the file-list screen over the
// file list of the pass; after Esc only the marked files remain, in their order.
#include "files/mark_files.h"

#include "files/file_list_screen.h"

namespace tuvo {

MarkOutcome mark_files(ProgramState& state, ExecutionContext& context) {
    if (show_file_list_screen(state, context) == ListScreenOutcome::cancelled) {
        return MarkOutcome::cancelled;
    }
    FileList& list = state.file_list;
    if (list.marked_count() == 0) return MarkOutcome::none_marked;
    list.keep_marked();
    list.current = 1;
    return MarkOutcome::marked;
}

}  // namespace tuvo
