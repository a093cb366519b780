// Splitting input lines and classifying their pieces.
#include "command/vocabulary/line_split.h"

#include <cctype>

#include "platform/text.h"

namespace tuvo {
namespace {

// The characters that end a piece's first word; a piece that starts with one of
// them, or whose first word ends in one other than the blank, is a TUVO command.
constexpr std::string_view kWordEnds = " ./*?=";

bool ends_first_word(char c) {
    return kWordEnds.find(c) != std::string_view::npos;
}

}  // namespace

std::size_t piece_end(std::string_view line, std::size_t scan, char separator) {
    char quote = 0;
    for (; scan < line.size(); ++scan) {
        char c = line[scan];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == separator) {
            break;
        }
    }
    return scan;
}

std::string take_piece(std::string_view line, std::size_t& scan, char separator) {
    while (scan < line.size() && line[scan] == ' ')
        ++scan;
    const std::size_t start = scan;
    scan = piece_end(line, scan, separator);
    std::string piece(line.substr(start, scan - start));
    if (scan < line.size()) ++scan;  // past the separator
    return piece;
}

PieceKind classify_piece(std::string_view piece) {
    auto is_cls = [&] {
        if (piece.size() < 3) return false;
        for (std::size_t i = 0; i < 3; ++i) {
            if (std::toupper(static_cast<unsigned char>(piece[i])) != "CLS"[i]) return false;
        }
        return piece.size() == 3 || piece[3] == ' ';
    };
    if (piece.empty()) return PieceKind::tuvo_command;
    if (ends_first_word(piece.front())) return PieceKind::tuvo_command;
    std::size_t end = 0;
    while (end < piece.size() && !ends_first_word(piece[end]))
        ++end;
    if (end < piece.size() && piece[end] != ' ') return PieceKind::tuvo_command;
    return is_cls() ? PieceKind::clear_screen : PieceKind::dos_command;
}

}  // namespace tuvo
