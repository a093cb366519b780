// Code page 437: the character set TUVO's screens are drawn in. Every byte
// value maps to the Unicode character it shows on a PC display, the glyphs of
// the control codes 01h-1Fh and 7Fh included.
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

// One Unicode scalar encoded as UTF-8 (invalid scalars become U+FFFD).
void append_utf8(std::string& out, char32_t ch);

// Decodes the UTF-8 scalar that starts at pos and moves pos past it; nullopt
// (pos unchanged) for a malformed or truncated sequence.
std::optional<char32_t> next_utf8(std::string_view text, std::size_t& pos);

}  // namespace tuvo::cp437
