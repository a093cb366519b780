// Code page 437: the character set of TUVO's screens and of the text it keeps
// (typed lines, DOS names). Every byte value maps to the Unicode character it
// shows on a PC display, the glyphs of the control codes 01h-1Fh and 7Fh
// included. Letter case within the code page: its capitals are A-Z, Ç Ü É Ä Å
// Æ Ö Ñ and the Greek Γ Σ Φ Θ Ω; a small letter whose capital the code page
// lacks (à, ÿ, ß) has no capital here. Text handed to the host is UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tuvo::cp437 {

// The Unicode character shown for a code page 437 byte.
char32_t to_unicode(std::uint8_t byte);

// The code page 437 byte that shows a Unicode character, if there is one.
std::optional<std::uint8_t> from_unicode(char32_t ch);

// A code page 437 text as UTF-8, every byte shown as its glyph.
std::string to_utf8(std::string_view cp437_text);

// A UTF-8 text in code page 437: a character that code page 437 lacks, a control
// character or a byte that is not UTF-8 becomes "?".
std::string from_utf8(std::string_view utf8_text);

// DOS text as the host takes it: bytes below 80h as they are (ASCII, control
// codes included, is the same in both), every other byte as its character in UTF-8.
std::string host_text(std::string_view cp437_text);

// Host text (UTF-8) as DOS text: the reverse of host_text; nothing when it is not
// UTF-8 or holds a character that code page 437 cannot hold as text.
std::optional<std::string> from_host_text(std::string_view utf8_text);

// Whether a text is UTF-8 throughout.
bool is_utf8(std::string_view text);

// The cell shown for a character of UTF-8 file contents that code page 437 lacks (■).
inline constexpr std::uint8_t kPlaceholderCell = 0xFE;

// The size of the leading part of a file that decides whether it is read as UTF-8.
inline constexpr std::size_t kUtf8Window = 64 * 1024;

// Whether a file whose first bytes are `leading` (at most kUtf8Window of them) is read
// as UTF-8: they are UTF-8 throughout and hold at least one multi-byte sequence. A
// sequence cut off at the end of the window counts as UTF-8 unless the window holds
// the whole file (whole_file).
bool reads_as_utf8(std::string_view leading, bool whole_file);

// UTF-8 file contents as display cells, in place: bytes below 80h stay (line ends and
// control codes included), each multi-byte sequence becomes the one code page 437 byte
// of 80h and above that shows its character, else kPlaceholderCell, and a byte of no
// valid sequence stays as it is. Returns the number of cells, in data[0, cells). Unless
// at_end, a sequence cut off at the end is left undecoded for the next part to complete:
// its bytes, `pending` of them, follow the cells.
std::size_t utf8_to_cells(char* data, std::size_t length, bool at_end, std::size_t& pending);

// The same for a whole text, into a string of cells.
std::string utf8_cells(std::string_view utf8_text);

// The capital of a code page 437 letter when the code page holds it (é 82h gives
// É 90h, a gives A); any other byte unchanged.
std::uint8_t capital(std::uint8_t byte);

// Whether a byte is one of the code page's capital letters.
bool is_capital(std::uint8_t byte);

// A Unicode character upper-cased when its capital is one of the code page's (é gives
// É, γ and ς give Γ and Σ); any other character unchanged.
char32_t to_capital(char32_t ch);

// The small letter of one of the code page's capitals (É gives é, Γ gives γ); any
// other character unchanged.
char32_t to_small(char32_t ch);

// One Unicode scalar encoded as UTF-8 (invalid scalars become U+FFFD).
void append_utf8(std::string& out, char32_t ch);

// Decodes the UTF-8 scalar that starts at pos and moves pos past it; nullopt
// (pos unchanged) for a malformed or truncated sequence.
std::optional<char32_t> next_utf8(std::string_view text, std::size_t& pos);

}  // namespace tuvo::cp437
