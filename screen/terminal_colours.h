// How the CGA attribute byte looks on a terminal: which colours the terminal
// takes (direct colour, 256 colours, 16, 8 or none), the look an attribute gets
// in each, and the SGR sequence that changes the terminal from one look to the
// next with no more than what differs.
//
// Terminals give their colours 0-15 colours of their own (st and rxvt-unicode
// make 7 and 15 nearly the same white), so that CGA's light grey and white, and
// with them the menus' highlight, may look alike. Where the terminal takes
// direct colour the CGA palette's own values are sent; where it has 256 colours
// the nearest of the fixed colours 16-255; elsewhere the 16 colours (with bold
// for the bright foregrounds where it has only 8), CGA's light grey on black
// being the terminal's own colours.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screen/cga_palette.h"

namespace tuvo {

enum class ColourMode { monochrome, eight, sixteen, palette256, direct };

// What a terminal tells of its colours: terminfo's colours number and its RGB
// or Tc flag, and the COLORTERM variable ("truecolor" or "24bit": direct colour).
ColourMode choose_colour_mode(int terminfo_colours, bool terminfo_direct,
                              std::string_view colorterm);

// The colour of the 256 (16-255, which terminals do not make their own) nearest to rgb.
int nearest_of_256(const Rgb& rgb);

// A terminal's colour for text or background.
struct TerminalColour {
    enum class Kind : std::uint8_t { terminal_default, indexed, rgb };
    Kind kind = Kind::terminal_default;
    int index = 0;  // indexed: 0-255
    Rgb rgb{0, 0, 0};

    friend bool operator==(const TerminalColour& a, const TerminalColour& b) {
        return a.kind == b.kind && a.index == b.index && a.rgb.red == b.rgb.red &&
               a.rgb.green == b.rgb.green && a.rgb.blue == b.rgb.blue;
    }
};

// The terminal's rendition of one attribute. The default Look is the
// terminal's own after a reset.
struct Look {
    TerminalColour foreground;
    TerminalColour background;
    bool bold = false;
    bool blink = false;
    bool reverse = false;

    friend bool operator==(const Look&, const Look&) = default;
};

// The look of a CGA attribute byte in a mode.
Look look_of(std::uint8_t attribute, ColourMode mode);

// Appends the SGR sequence that changes the terminal from the look from (nullopt:
// not known) to to; nothing when they are the same.
void append_look_change(std::string& out, const std::optional<Look>& from, const Look& to);

}  // namespace tuvo
