// Taking an input line apart: splitting it into pieces at the command
// separator (quotes respected) and telling what kind of piece each one is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tuvo {

// The next piece of line from scan up to the separator (or the end), leading
// blanks skipped; scan moves past the separator. A separator inside double or
// single quotes does not split.
std::string take_piece(std::string_view line, std::size_t& scan, char separator);

// Where the piece that starts at scan ends: the index of the separator that
// ends it, or the line's length (quotes respected as take_piece does).
std::size_t piece_end(std::string_view line, std::size_t scan, char separator);

enum class PieceKind { tuvo_command, dos_command, clear_screen };

// Whether a piece is a TUVO command, a shell command, or CLS.
PieceKind classify_piece(std::string_view piece);

}  // namespace tuvo
