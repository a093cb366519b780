// The two directory listings: /SD, the short listing (names five to a line,
// paged, with a totals line and the free space), and the spool file of /LD,
// the long listing (one line per entry with size, date, time and attributes).
// The display form of an entry is shared with the file-list screen.
#pragma once

#include <string>
#include <string_view>

#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/file_entry.h"

namespace tuvo {

// The 8-column size column: the size, "<DIR>   " for a directory, "<VOL>   " for the label.
std::string size_column(const EntryFields& fields);

// An entry's name, size column, date and time, one blank between them.
std::string name_size_date_time(const EntryFields& fields);

// The long form of an entry: name, size column, date, time and attributes with
// one blank between them and the attributes' trailing blanks removed.
std::string long_entry_text(const EntryFields& fields);

// A report line of /LD: the directory ("C:\DOS\", "C:\" for the root), then the long form.
std::string long_spool_line(char drive, std::string_view path, const EntryFields& fields);

// A report line of /SD: the directory and the 12-character name, trailing blanks removed.
std::string short_spool_line(char drive, std::string_view path, const EntryFields& fields);

// /LD: builds the file list; writes the spool file when one is open; shows the list.
void run_long_listing(ProgramState& state, ExecutionContext& context);

// /SD: builds the file list; writes the spool file when one is open; shows the
// names five to a line with the paging question, then the totals line.
void run_short_listing(ProgramState& state, ExecutionContext& context);

// The screen part of /SD over the current file list (also the short view of the
// file-list screen, marks shown in reverse video); false when Esc ended it.
bool show_short_listing(ProgramState& state, const ExecutionContext& context);

}  // namespace tuvo
