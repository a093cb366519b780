// The pull-down list engine behind the four menus, the option list and the
// attribute lists: a framed list of entries with a highlight that the arrow
// keys and first letters move, in one of three modes. In a bar pull-down Left
// and Right move to the neighbouring menu and Ins or Enter chooses; in single
// choice Ins or Enter chooses; in multiple choice Ins marks and Del unmarks
// entries and Enter ends with the letters of the marked ones.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "command/vocabulary/program_state.h"
#include "tools/menus/menu_tables.h"

namespace tuvo {

enum class ListMode { bar, single_choice, multiple_choice };

struct PullDownList {
    std::string frame;       // box descriptor with its keep-window flag on
    std::string_view title;  // on the top edge, one column right of the corner; may be empty
    int base = 0;            // a choice yields base + the entry's position (from 1)
    std::span<const MenuEntry> entries;
    ListMode mode = ListMode::single_choice;
    std::string_view letters;  // multiple choice: one letter an entry
};

enum class ListCode { chosen, nothing_marked, escape, left, right };

struct ListResult {
    ListCode code = ListCode::escape;
    int number = 0;       // chosen: base + position
    std::string letters;  // multiple choice, chosen: the marked entries' letters in list order
};

// Shows the list and runs its keys. highlight is the entry (from 0) to start on
// and, in bar and single choice, receives the entry last highlighted; multiple
// choice always starts on the first entry.
ListResult run_pull_down_list(ProgramState& state, const PullDownList& list, int& highlight);

}  // namespace tuvo
