// One entry of the file list: a 40-character text record whose field order
// depends on the sort key, so that comparing whole records sorts by that key.
// This module owns the five layouts, packing and unpacking, and the text forms
// of dates, times, attributes and sizes that keep their order when compared as
// text (years from 2000 on, sizes beyond eight digits).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tuvo {

// The key the file list is sorted by; each key has its own layout of the entry.
enum class SortKey { unsorted = 1, name = 2, size = 3, extension = 4, date_time = 5 };

inline constexpr std::size_t kEntryWidth = 40;
inline constexpr std::size_t kNameWidth = 12;  // NAME    .EXT
inline constexpr std::size_t kDateWidth = 6;   // YYMMDD
inline constexpr std::size_t kTimeWidth = 4;   // HHMM
inline constexpr std::size_t kAttributeWidth = 8;
inline constexpr std::size_t kSizeWidth = 8;

inline constexpr char kKindLabel = '1';
inline constexpr char kKindDirectory = '2';
inline constexpr char kKindFile = '9';

// The separate fields of an entry, each in its record form.
struct EntryFields {
    char kind = kKindFile;
    std::array<char, kNameWidth> name{};
    std::array<char, kDateWidth> date{};
    std::array<char, kTimeWidth> time{};
    std::array<char, kAttributeWidth> attributes{};
    std::array<char, kSizeWidth> size{};
    char mark = '0';
};

using EntryText = std::array<char, kEntryWidth>;

// Writes the fields into a record in the layout of the sort key.
void pack_entry(const EntryFields& fields, SortKey key, EntryText& text);

// Reads the fields out of a record laid out for the sort key.
EntryFields unpack_entry(const EntryText& text, SortKey key);

// Where the mark character sits in every layout (0-based).
inline constexpr std::size_t kMarkOffset = kEntryWidth - 1;

// The 1-based position of the name's first character in the layout of the key.
int name_column(SortKey key);

// The record form of a calendar date: YYMMDD with the year minus 1900, whose
// tens digit becomes a letter (A for 2000-2009, B for 2010-2019, ...) from 2000
// on, so that text order stays chronological. Years are clamped to 1900-2259.
std::array<char, kDateWidth> encode_date(int year, int month, int day);

// The record form of a time of day: HHMM.
std::array<char, kTimeWidth> encode_time(int hour, int minute);

// The record form of a date bound typed as six digits YYMMDD: 80-99 are the
// years 1980-1999 and 00-79 the years 2000-2079, as the two-digit years of
// file dates are read. False when the text is not six digits.
bool encode_typed_date(std::string_view digits, std::array<char, kDateWidth>& date);

// A date's display form MM-DD-YY, the month's leading zero shown as a blank.
std::string display_date(const std::array<char, kDateWidth>& date);

// A time's display form HH:MM, the hour's leading zero shown as a blank.
std::string display_time(const std::array<char, kTimeWidth>& time);

// The attribute letters of the bits, in bit order R H S V D A x N, blank-filled.
std::array<char, kAttributeWidth> attribute_letters(std::uint8_t bits);

// The record form of a size: up to 99,999,999 bytes right-aligned decimal;
// beyond, a unit marker (K, M, T: 2^10, 2^20, 2^40 bytes, in rising order of
// the characters) followed by the size in that unit, rounded up, right-aligned
// in 7 digits. Every marker sorts after every digit and blank, so the text
// order is the order of the sizes.
std::array<char, kSizeWidth> encode_size(std::uint64_t bytes);

// A size's display form, 8 columns: the decimal bytes, or the number in its
// unit followed by the unit letter ("  97657K").
std::string display_size(const std::array<char, kSizeWidth>& size);

// A size (or a total of sizes) right-aligned in a field of `width` columns:
// the decimal bytes when they fit, else the number in the smallest unit that
// fits (K, M, T: 2^10, 2^20, 2^40 bytes, rounded up) followed by its letter,
// as the entries show theirs. Never wider than the field.
std::string size_text(std::uint64_t bytes, std::size_t width);

// The 12-character list name (NAME    .EXT) of an 11-character directory name (8 + 3).
std::array<char, kNameWidth> list_name(std::string_view name_and_extension);

}  // namespace tuvo
