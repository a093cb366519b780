// The line selection of a copy: the text written after "(" in an input
// specification, ranges "start[:count]" joined by "+" and closed by ")",
// which makes the copy take those lines of a text file instead of its bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "command/vocabulary/messages.h"

namespace tuvo {

// Lines start to start + count - 1, counted from line 1 of the file.
struct LineRange {
    std::uint64_t start = 1;
    std::uint64_t count = 1;
    bool operator==(const LineRange&) const = default;
};

struct LineSelection {
    std::vector<LineRange> ranges;  // the ranges read before any bad number
    std::optional<Message> error;   // X43 with the characters of the bad number
};

// Reads a selection ("(10:5+20)" or the same without its "("); a number that is
// not above 0 ends it with X43, the ranges before it still standing.
LineSelection parse_line_selection(std::string_view text);

}  // namespace tuvo
