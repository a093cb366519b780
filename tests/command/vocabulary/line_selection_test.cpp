// Line selections: ranges, counts and the X43 that stops a selection.
#include "command/vocabulary/line_selection.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

TEST(LineSelection, ReadsRanges) {
    struct Case {
        std::string_view text;
        std::vector<LineRange> ranges;
    };
    // A range is a start and a count, and the count is 1 when it is left out, so (10) gives {10,
    // 1}. The parentheses are optional, and text after the closing one is ignored. A number too
    // large for 64 bits stops at UINT64_MAX and does not wrap.
    const Case cases[] = {
        {"(10:5)", {{10, 5}}},
        {"(10)", {{10, 1}}},
        {"(1:3+20:2)", {{1, 3}, {20, 2}}},
        {"7:2+3", {{7, 2}, {3, 1}}},
        {"(5:1)ignored", {{5, 1}}},
        {"(99999999999999999999999)", {{UINT64_MAX, 1}}},
    };
    for (const auto& c : cases) {
        const auto selection = parse_line_selection(c.text);
        EXPECT_EQ(selection.ranges, c.ranges) << c.text;
        EXPECT_FALSE(selection.error) << c.text;
    }
}

TEST(LineSelection, BadNumberEndsTheSelectionWithX43) {
    struct Case {
        std::string_view text;
        std::size_t ranges_before;
        std::string_view item;
    };
    const Case cases[] = {
        {"(0)", 0, "0"}, {"(3:0)", 0, "0"},     {"(2+X1:4)", 1, "X1"},
        {"()", 0, ""},   {"(1:2:3)", 0, "2:3"},
    };
    for (const auto& c : cases) {
        const auto selection = parse_line_selection(c.text);
        EXPECT_EQ(selection.ranges.size(), c.ranges_before) << c.text;
        // The assertion guards the dereference of the optional error on the next line.
        ASSERT_TRUE(selection.error) << c.text;
        EXPECT_EQ(message_line(*selection.error),
                  "X43-Number must be greater than 0 - " + std::string(c.item));
    }
}

}  // namespace
}  // namespace tuvo
