// Which directory entries a file command takes: the inclusion rules by
// command (directories, the volume label, "." and ".."), the attribute that
// must be set or clear, the date window, and the name and extension filters.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "command/vocabulary/command_table.h"
#include "command/vocabulary/file_entry.h"
#include "command/vocabulary/filespec.h"

namespace tuvo {

// What one step of the directory search yields besides the name, in record form.
struct DirectoryRecord {
    std::uint8_t attribute_bits = 0;
    std::array<char, kAttributeWidth> attributes{};
    std::array<char, kDateWidth> date{};
    std::array<char, kTimeWidth> time{};
    std::array<char, kSizeWidth> size{};
    std::uint64_t bytes = 0;
};

// One end of the date window: a date and, optionally, a time.
struct DateBound {
    bool given = false;
    std::array<char, kDateWidth> date{};
    bool has_time = false;
    std::array<char, kTimeWidth> time{};
};

struct SelectionCriteria {
    char must_be_set = 0;    // an attribute letter, 0 for none (/BS)
    char must_be_clear = 0;  // (/BC)
    DateBound after;         // /AF, inclusive
    DateBound before;        // /BE, inclusive
    NameFilter name_filter;
    NameFilter extension_filter;
};

// Reads a date bound typed as YYMMDD or YYMMDDHHMM; false when it is neither.
bool parse_date_bound(std::string_view typed_date, std::string_view typed_time, DateBound& bound);

// Whether a filter pattern occurs anywhere in a blank-padded field, "?" matching any character.
bool filter_matches(std::string_view field, std::string_view pattern);

// The kind of entry the command takes for a directory entry (its 11-character
// name, 8 + 3), or nothing when the entry is not selected.
std::optional<char> select_entry(std::string_view name_and_extension, const DirectoryRecord& record,
                                 CommandId command, const SelectionCriteria& criteria);

}  // namespace tuvo
