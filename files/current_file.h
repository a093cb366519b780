// The file a per-file action works on: one entry of the file list, in the directory of
// its pass, with the names questions and reports give it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "command/vocabulary/file_entry.h"
#include "command/vocabulary/program_state.h"
#include "platform/directory_lookup.h"

namespace tuvo {

// The file an action works on, refreshed from the file list before each action.
struct CurrentFile {
    char drive = 'C';
    std::string directory = "\\";  // full DOS path of the directory that holds it
    EntryFields fields;
    std::uint64_t bytes = 0;
    platform::ListedName listed;  // where the list's entry lies on the host, when known

    // "NAME    .EXT".
    std::string name12() const;
    // "D:NAME    .EXT".
    std::string normalized() const;
    // "D:\PATH\NAME    .EXT": how questions, reports and messages name the file.
    std::string full_specification() const;
    // Whether the list shows the file read-only.
    bool read_only() const;
    // Whether the entry is the volume label.
    bool is_label() const { return fields.kind == kKindLabel; }
};

// The current file of an entry of state.file_list, in the directory of the pass.
CurrentFile current_file(const ProgramState& state, std::size_t index, char drive,
                         std::string_view directory);

}  // namespace tuvo
