// The code page 437 table: box characters, arrows and control glyphs round-trip.
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

// Tables of sample bytes check the conversions between code page 437 and Unicode in both
// directions, first for glyphs, then for host text, then for letter case. Glyph conversion draws
// control bytes as symbols, while host text passes them through: 0x1B is ← for to_utf8 but stays
// an escape code in host_text.
TEST(Cp437, GlyphsOfBoxCharactersArrowsAndControlCodes) {
    struct Case {
        std::uint8_t byte;
        char32_t glyph;
    };
    const Case cases[] = {{0xC9, U'╔'}, {0xCD, U'═'}, {0xB3, U'│'}, {0xDA, U'┌'}, {0x18, U'↑'},
                          {0x19, U'↓'}, {0x1A, U'→'}, {0x1B, U'←'}, {0x07, U'•'}, {0x7F, U'⌂'},
                          {0x00, U' '}, {'A', U'A'},  {0xE1, U'ß'}};
    for (const auto& c : cases) {
        EXPECT_EQ(cp437::to_unicode(c.byte), c.glyph) << int(c.byte);
        // Byte 0 is drawn as a blank, so its glyph leads back to 0x20 and not to 0.
        if (c.byte != 0) {
            EXPECT_EQ(cp437::from_unicode(c.glyph), c.byte) << int(c.byte);
        }
    }
    EXPECT_EQ(cp437::from_unicode(U' '), 0x20);
    EXPECT_FALSE(cp437::from_unicode(U'€').has_value());
    EXPECT_EQ(cp437::to_utf8("\x1B\x1A"), "←→");
}

TEST(Cp437, HostTextKeepsAsciiAndControlCodesAndGivesUtf8ForTheRest) {
    EXPECT_EQ(cp437::host_text("echo caf\x82\t|\x1b\x7f"), "echo café\t|\x1b\x7f");
    EXPECT_EQ(cp437::host_text("\x8E\xE4\xC9\xFF"), "ÄΣ╔\u00a0");
    // Back from the host: a character without a text byte is refused, not guessed.
    EXPECT_EQ(cp437::from_host_text("echo Ä\t╔"), "echo \x8E\t\xC9");
    // ☺ and ⌂ do exist as glyphs, but their bytes 0x01 and 0x7F mean control codes in host text,
    // so they are refused too.
    for (const char* refused : {"Ж", "€", "☺", "⌂", "caf\xe9"})
        EXPECT_FALSE(cp437::from_host_text(refused).has_value()) << refused;
    EXPECT_TRUE(cp437::is_utf8("Жé"));
    EXPECT_FALSE(cp437::is_utf8("caf\xe9"));
}

TEST(Cp437, FileContentsReadAsUtf8OnlyWhenValidWithAMultiByteSequence) {
    struct Case {
        std::string_view leading;
        bool whole_file;
        bool utf8;
    };
    const Case cases[] = {
        {"caf\xc3\xa9", true, true},
        {"plain ASCII", true, false},
        {"caf\x82 \x81"
         "ber",
         true, false},  // code page 437 text
        {"\x7f"
         "ELF\x02\x01\x00\xff",
         true, false},                             // a binary
        {"\xc3\xa9 then \xe2\x82", false, true},   // cut by the window's end
        {"\xc3\xa9 then \xe2\x82", true, false},   // cut by the file's end
        {"\xc3\xa9 \xe2\x82 more", false, false},  // cut inside
        {"\xc0\xaf", true, false},                 // an overlong form
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp437::reads_as_utf8(c.leading, c.whole_file), c.utf8) << c.leading;
    // Long ASCII runs are passed over many bytes a step: the character is seen wherever
    // it stands in them.
    for (std::size_t at = 0; at < 200; ++at) {
        const std::string text = std::string(at, 'a') + "\xc3\xa9" + std::string(100, 'b');
        EXPECT_TRUE(cp437::reads_as_utf8(text, true)) << at;
        EXPECT_EQ(cp437::utf8_cells(text), std::string(at, 'a') + "\x82" + std::string(100, 'b'));
    }
}

TEST(Cp437, Utf8CellsAreGlyphsOrThePlaceholderAndCutSequencesWait) {
    // é, 日 (not in the code page), → (the glyph of Ctrl+Z, no text byte), a stray byte.
    EXPECT_EQ(cp437::utf8_cells("\xc3\xa9\xe6\x97\xa5\xe2\x86\x92\xff\r\n"),
              "\x82\xfe\xfe\xff\r\n");
    std::string part = "ab\xc3\xa9\xe6\x97";
    std::size_t pending = 0;
    EXPECT_EQ(cp437::utf8_to_cells(part.data(), part.size(), false, pending), 3u);
    EXPECT_EQ(part.substr(0, 3 + pending), "ab\x82\xe6\x97");
    // At the end of the file the cut sequence's bytes are cells of their own.
    std::size_t left = 0;
    EXPECT_EQ(cp437::utf8_to_cells(part.data() + 3, pending, true, left), 2u);
    EXPECT_EQ(left, 0u);
}

TEST(Cp437, LetterCaseStaysWithinTheCodePagesCapitals) {
    struct Case {
        std::uint8_t small;
        std::uint8_t capital;  // the small byte itself: no capital in the code page
    };
    const Case cases[] = {{'a', 'A'},   {0x82, 0x90}, {0x84, 0x8E}, {0x87, 0x80}, {0x91, 0x92},
                          {0xA4, 0xA5}, {0xE5, 0xE4}, {0xED, 0xE8}, {0x85, 0x85}, {0x98, 0x98},
                          {0xE1, 0xE1}, {0xE6, 0xE6}, {0x90, 0x90}, {'1', '1'}};
    for (const auto& c : cases) {
        EXPECT_EQ(cp437::capital(c.small), c.capital) << int(c.small);
        // 0x90 is É itself: its row maps to the same byte, yet it is a capital, unlike the other
        // unchanged rows.
        EXPECT_EQ(cp437::is_capital(c.capital), c.capital != c.small || c.small == 0x90)
            << int(c.small);
    }
    // Both ς and σ fold to Σ, but Σ goes back only to σ, so folding loses the final form.
    EXPECT_EQ(cp437::to_capital(U'ς'), U'Σ');
    EXPECT_EQ(cp437::to_capital(U'à'), U'à');
    EXPECT_EQ(cp437::to_small(U'Σ'), U'σ');
    EXPECT_EQ(cp437::to_small(U'Γ'), U'γ');
    EXPECT_EQ(cp437::to_small(U'Ж'), U'Ж');
}

}  // namespace
}  // namespace tuvo
