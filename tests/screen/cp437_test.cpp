// The code page 437 table: box characters, arrows and control glyphs round-trip.
#include "screen/cp437.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

TEST(Cp437, GlyphsOfBoxCharactersArrowsAndControlCodes) {
    struct Case {
        std::uint8_t byte;
        char32_t glyph;
    };
    const Case cases[] = {{0xC9, U'╔'}, {0xCD, U'═'}, {0xB3, U'│'}, {0xDA, U'┌'}, {0x18, U'↑'},
                          {0x19, U'↓'}, {0x1A, U'→'}, {0x1B, U'←'}, {0x07, U'•'}, {0x7F, U'⌂'},
                          {0x00, U' '}, {'A', U'A'},  {0xE1, U'ß'}};
    for (const auto& c : cases) {
        // The byte is printed as an int because a uint8_t would go to the stream as a character.
        EXPECT_EQ(cp437::to_unicode(c.byte), c.glyph) << int(c.byte);
        // Byte 0 shows as a blank, and the blank maps back to 0x20, so 0 cannot make the round
        // trip.
        if (c.byte != 0) {
            EXPECT_EQ(cp437::from_unicode(c.glyph), c.byte) << int(c.byte);
        }
    }
    EXPECT_EQ(cp437::from_unicode(U' '), 0x20);
    EXPECT_FALSE(cp437::from_unicode(U'€').has_value());
    // In text these two bytes are arrows, not the control codes ESC and Ctrl+Z.
    EXPECT_EQ(cp437::to_utf8("\x1B\x1A"), "←→");
}

}  // namespace
}  // namespace tuvo
