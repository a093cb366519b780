// The fixed-width text helpers: blanks at the edges, case folding that leaves
// non-letters alone, and numbers wider than their column.
#include "platform/text.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

TEST(TextHelpers, TrimmingKeepsInnerBlanksAndEmptiesABlankText) {
    struct Case {
        std::string_view text, right, both;
    };
    // Only the space counts as a blank by default; the tabs of the last case stay.
    for (const Case& c : {Case{"  A B  ", "  A B", "A B"}, Case{"    ", "", ""}, Case{"", "", ""},
                          Case{"X", "X", "X"}, Case{"\tX\t", "\tX\t", "\tX\t"}}) {
        EXPECT_EQ(trim_right(c.text), c.right) << c.text;
        EXPECT_EQ(trimmed(c.text), c.both) << c.text;
    }
    // With a set of characters given, a mix of them is removed from both ends.
    EXPECT_EQ(trimmed(" \tLPT1 \t", " \t"), "LPT1");
}

TEST(TextHelpers, CaseFoldingTouchesAsciiLettersOnly) {
    // The characters next to the letter ranges are the ones a wrong bound would change: ` and {
    // around a to z, @ and [ around A to Z. The byte 0xE9 lies outside ASCII and stays.
    EXPECT_EQ(upper_cased("az{`@[09\xE9"), "AZ{`@[09\xE9");
    EXPECT_TRUE(same_name("Enter", "ENTER"));
    EXPECT_FALSE(same_name("Enter", "Ente"));
    // [ and { differ only in the bit that separates small letters from capitals, so folding by
    // that bit alone would make them equal.
    EXPECT_FALSE(same_name("[", "{"));
    EXPECT_TRUE(is_letter('a') && is_letter('Z'));
    EXPECT_FALSE(is_letter('@') || is_letter('[') || is_letter('`') || is_letter('{'));
}

TEST(TextHelpers, RightAlignedPadsButNeverCuts) {
    EXPECT_EQ(right_aligned(42, 5), "   42");
    // The width here is a minimum, while for padded below it is exact.
    EXPECT_EQ(right_aligned(123456, 3), "123456");
    EXPECT_EQ(right_aligned(0, 0), "0");
}

TEST(TextHelpers, PaddedCutsOrPadsToTheWidth) {
    EXPECT_EQ(padded("AB", 4), "AB  ");
    EXPECT_EQ(padded("ABCDEF", 4), "ABCD");
    EXPECT_EQ(padded("", 2), "  ");
    EXPECT_EQ(padded("AB", 0), "");
}

}  // namespace
}  // namespace tuvo
