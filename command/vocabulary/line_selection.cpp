// Reading the ranges of a line selection.
#include "command/vocabulary/line_selection.h"

#include <limits>
#include <string>

namespace tuvo {
namespace {

// A decimal number above 0 (too large a number stands for the largest one), or nothing.
std::optional<std::uint64_t> positive_number(std::string_view digits) {
    // An empty piece counts as bad, so "10+" and "10:" both end the selection with X43 and an
    // empty item.
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
    for (const char ch : digits) {
        if (ch < '0' || ch > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(ch - '0');
        // Dividing the limit keeps the test itself from wrapping. With kLargest at
        // 18446744073709551615, twenty nines reach 9999999999999999999 after the nineteenth digit,
        // which is above (kLargest - 9) / 10, so the value becomes kLargest. Every later digit
        // then takes the same branch and leaves it there, while a non-digit is still rejected.
        value = value > (kLargest - digit) / 10 ? kLargest : value * 10 + digit;
    }
    if (value == 0) return std::nullopt;
    return value;
}

}  // namespace

LineSelection parse_line_selection(std::string_view text) {
    if (!text.empty() && text.front() == '(') text.remove_prefix(1);
    LineSelection selection;
    std::size_t at = 0;
    const auto read_until = [&](std::string_view stops) {
        // With no stop ahead, find_first_of gives npos, which is cut to the text's length, so a
        // missing ")" is accepted. The position is left on the stop character so that the loop can
        // see which one ended the piece.
        const std::size_t stop = std::min(text.find_first_of(stops, at), text.size());
        const std::string_view piece = text.substr(at, stop - at);
        at = stop;
        return piece;
    };
    const auto bad_number = [&](std::string_view piece) {
        selection.error = Message{MessageId::number_must_be_positive, std::string(piece)};
        return selection;
    };
    for (;;) {
        LineRange range;
        const std::string_view start_text = read_until(":+)");
        const auto start = positive_number(start_text);
        if (!start) return bad_number(start_text);
        range.start = *start;
        if (at < text.size() && text[at] == ':') {
            ++at;
            // A ":" is not a stop here, so "10:5:3" gives the count text "5:3", which fails as a
            // number.
            const std::string_view count_text = read_until("+)");
            const auto count = positive_number(count_text);
            if (!count) return bad_number(count_text);
            range.count = *count;
        }
        selection.ranges.push_back(range);
        if (at >= text.size() || text[at] != '+') return selection;
        ++at;
    }
}

}  // namespace tuvo
