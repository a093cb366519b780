// Fixed-width text helpers shared by every layer: blanks trimmed, case folded,
// numbers right-aligned in a column, names compared without case. They work on
// DOS text, in code page 437: upper case is the code page's (é gives É), and no
// locale takes part. Host text (UTF-8) is never folded with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tuvo {

// The text with its trailing blanks removed.
std::string_view trim_right(std::string_view text);

// The text with the given blanks removed from both ends.
std::string_view trimmed(std::string_view text, std::string_view blanks = " ");

// The letter in upper case (a code page 437 letter when the code page holds its
// capital); any other byte unchanged.
char upper(char ch);

// The key code in upper case when it is a letter.
std::uint8_t upper(std::uint8_t code);

// Whether the character is an ASCII letter of either case.
bool is_letter(char ch);

// The text with its letters in upper case.
std::string upper_cased(std::string_view text);

// Whether two names are equal when case is ignored.
bool same_name(std::string_view a, std::string_view b);

// The number in decimal, blank-padded on the left to width (never cut).
std::string right_aligned(std::uint64_t number, std::size_t width);

// The text cut to width, or blank-padded on the right to it.
std::string padded(std::string_view text, std::size_t width);

}  // namespace tuvo
