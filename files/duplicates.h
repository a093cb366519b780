// /DD: the file names that occur in more than one directory of the tree found
// by /TD, each with the directories that hold it, on a browsable screen whose
// F1 shows the size, date and time of every copy of the name at the top.
//
// The name list holds one entry per file found (as many as memory allows, at
// most 65,535); one sort and one linear pass keep the groups of equal names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/file_entry.h"
#include "command/vocabulary/program_state.h"

namespace tuvo {

// One file found: its name and the index of its directory in the tree table.
// The first entry of a group of equal names carries the name's first letter as
// its group mark; every other entry a blank.
struct DuplicateEntry {
    char group_mark = ' ';
    std::array<char, kNameWidth> name{};
    std::uint16_t directory = 0;
};

inline constexpr std::size_t kDuplicateListCapacity = 65535;

// Sorts the list by name and directory and keeps only the names found more than
// once, each group's first entry marked; the kept entries stay in sorted order.
void keep_duplicate_groups(std::vector<DuplicateEntry>& entries);

// The handler of /DD, called once with the tree of the input drive.
void run_duplicates(ProgramState& state, ExecutionContext& context);

}  // namespace tuvo
