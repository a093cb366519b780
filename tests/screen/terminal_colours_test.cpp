// The colour mode a terminal gets, the 256 colours nearest to CGA's, and the
// exact SGR sequences between looks in each mode.
#include "screen/terminal_colours.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

TEST(TerminalColours, TheModeFollowsColortermAndTerminfo) {
    struct Case {
        int colours;
        bool terminfo_direct;
        const char* colorterm;
        ColourMode mode;
    };
    const Case cases[] = {
        {256, false, "truecolor", ColourMode::direct},
        {256, false, "24bit", ColourMode::direct},
        {8, false, "truecolor", ColourMode::direct},
        {256, true, "", ColourMode::direct},  // terminfo's RGB or Tc
        {256, false, "", ColourMode::palette256},
        {256, false, "yes", ColourMode::palette256},
        {256, false, "Truecolor", ColourMode::palette256},
        {88, false, "", ColourMode::sixteen},  // rxvt-unicode
        {16, false, "", ColourMode::sixteen},
        {8, false, "", ColourMode::eight},
        {-1, false, "truecolor", ColourMode::monochrome},  // no colours at all
        {2, true, "", ColourMode::monochrome},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choose_colour_mode(c.colours, c.terminfo_direct, c.colorterm), c.mode)
            << c.colours << " " << c.terminfo_direct << " " << c.colorterm;
    }
}

TEST(TerminalColours, EachCgaColourHasItsNearestOf256) {
    // Light grey and dark grey are greys of the ramp; the others lie in the cube.
    const int nearest[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                             240, 63, 83, 87, 203, 207, 227, 231};
    for (std::size_t colour = 0; colour < 16; ++colour)
        EXPECT_EQ(nearest_of_256(kCgaPalette[colour]), nearest[colour]) << colour;
}

TEST(TerminalColours, ALookChangeSendsOnlyWhatDiffers) {
    struct Case {
        ColourMode mode;
        int from;  // -1: the terminal's look is not known
        std::uint8_t to;
        const char* sequence;
    };
    const Case cases[] = {
        // 16 colours: light grey on black is the terminal's own look.
        {ColourMode::sixteen, -1, 0x07, "\x1b[m"},
        {ColourMode::sixteen, -1, 0x1F, "\x1b[0;97;44m"},
        {ColourMode::sixteen, 0x1F, 0x1E, "\x1b[93m"},
        {ColourMode::sixteen, 0x1F, 0x4F, "\x1b[41m"},
        {ColourMode::sixteen, 0x1F, 0x07, "\x1b[m"},
        {ColourMode::sixteen, 0x07, 0x87, "\x1b[5m"},
        {ColourMode::sixteen, 0x87, 0x07, "\x1b[m"},
        {ColourMode::sixteen, 0x4F, 0x4F, ""},
        // 8 colours: bold for the bright foregrounds, and a reset to leave it.
        {ColourMode::eight, 0x07, 0x0F, "\x1b[1m"},
        {ColourMode::eight, 0x07, 0x1F, "\x1b[1;37;44m"},
        {ColourMode::eight, 0x1F, 0x17, "\x1b[0;37;44m"},
        {ColourMode::eight, 0x4F, 0x47, "\x1b[0;37;41m"},
        // No colours: reverse video for a background, bold for bright.
        {ColourMode::monochrome, 0x07, 0x70, "\x1b[7m"},
        {ColourMode::monochrome, 0x70, 0x07, "\x1b[m"},
        {ColourMode::monochrome, 0x07, 0x0F, "\x1b[1m"},
        // 256 colours and direct colour: every colour explicit, light grey on black too.
        {ColourMode::palette256, -1, 0x07, "\x1b[0;38;5;248;48;5;16m"},
        {ColourMode::palette256, -1, 0x4F, "\x1b[0;38;5;231;48;5;124m"},
        {ColourMode::palette256, 0x4F, 0x47, "\x1b[38;5;248m"},
        {ColourMode::palette256, 0x47, 0x17, "\x1b[48;5;19m"},
        {ColourMode::direct, -1, 0x4F, "\x1b[0;38;2;255;255;255;48;2;170;0;0m"},
        {ColourMode::direct, 0x4F, 0x47, "\x1b[38;2;170;170;170m"},
        {ColourMode::direct, 0x47, 0x67, "\x1b[48;2;170;85;0m"},
        {ColourMode::direct, 0x07, 0x87, "\x1b[5m"},
    };
    for (const Case& c : cases) {
        std::optional<Look> from;
        if (c.from >= 0) from = look_of(static_cast<std::uint8_t>(c.from), c.mode);
        std::string out;
        append_look_change(out, from, look_of(c.to, c.mode));
        EXPECT_EQ(out, c.sequence)
            << static_cast<int>(c.mode) << " " << c.from << " " << static_cast<int>(c.to);
    }
    // To the terminal's own look, from anything, a reset is the shortest.
    std::string out;
    append_look_change(out, look_of(0x1F, ColourMode::direct), Look{});
    EXPECT_EQ(out, "\x1b[m");
}

}  // namespace
}  // namespace tuvo
