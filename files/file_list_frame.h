// The frame of the file-list screen: the title box, the list box with its
// column headings and separators reaching the last row of a 25- or 43-line
// screen, the totals box, and the key help (with the single-file operations
// while single-file mode is on). Also the two totals lines and the entry line
// shared by the screen's list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/screen.h"

namespace tuvo {

// Draws the frame in the current output target (the display or a save area),
// its title the op name and the full input file specification.
void draw_file_list_frame(Screen& screen, std::string_view op_name, std::string_view file_spec,
                          bool single_file);

// Writes the title into the frame's title box.
void write_frame_title(Screen& screen, std::string_view op_name, std::string_view file_spec);

// Writes the totals line of every entry (row 6) and of the marked entries (row 7).
void write_list_totals(Screen& screen, std::size_t count, std::uint64_t bytes,
                       std::size_t marked_count, std::uint64_t marked_bytes);

// The columns of an entry line after its name: a bar, the size column, a bar, the
// date, a bar, the time, a bar and the attributes, cut at 31 characters.
std::string entry_columns(std::string_view size_column, std::string_view date,
                          std::string_view time, std::string_view attributes);

// Blanks count rows of the list area from row on, leaving its separators.
void clear_list_rows(Screen& screen, int row, int count);

}  // namespace tuvo
