// Colour modes, looks and SGR sequences. The 256 colours are xterm's: a cube of
// 6 x 6 x 6 from 16 and 24 greys from 232, which every 256-colour terminal keeps.
#include "screen/terminal_colours.h"

#include <array>
#include <cstdlib>

namespace tuvo {
namespace {

// CGA colour number to the terminal's (ANSI) colour number: CGA counts 1 blue and
// 4 red, the terminal the other way round.
constexpr std::array<int, 8> kCgaToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// The steps are uneven, 95 and then 40 each, so the nearest level is found by comparison and not
// by division.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// The square root is left out because the results are only compared with each other; the largest,
// 3 * 255 * 255, fits an int easily.
int squared_distance(const Rgb& a, const Rgb& b) {
    const int red = a.red - b.red;
    const int green = a.green - b.green;
    const int blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

// The cube's level nearest to a value.
int cube_step(int value) {
    int best = 0;
    for (int step = 1; step < 6; ++step) {
        // The strict comparison keeps the lower level on a tie: 115 lies 20 from both 95 and 135
        // and gives step 1.
        if (std::abs(kCubeLevels[static_cast<std::size_t>(step)] - value) <
            std::abs(kCubeLevels[static_cast<std::size_t>(best)] - value)) {
            best = step;
        }
    }
    return best;
}

// The unused rgb gets a fixed value, so two colours of the same index have the same members.
TerminalColour indexed(int index) {
    return {TerminalColour::Kind::indexed, index, {0, 0, 0}};
}

TerminalColour direct(const Rgb& rgb) {
    return {TerminalColour::Kind::rgb, 0, rgb};
}

// The SGR parameters of a colour: base 30 for text, 40 for the background.
void append_colour(std::string& params, const TerminalColour& colour, int base) {
    // The separator depends on what is already there, so the same call works after the reset's "0"
    // and at the start of an empty list.
    if (!params.empty()) params += ';';
    switch (colour.kind) {
        case TerminalColour::Kind::terminal_default:
            params += std::to_string(base + 9);
            break;
        case TerminalColour::Kind::indexed:
            // Three forms: 0 to 7 count from the base, 8 to 15 from base + 60 (index 12 as text
            // gives 94), and the rest need the longer 38;5;n or 48;5;n.
            if (colour.index < 8) {
                params += std::to_string(base + colour.index);
            } else if (colour.index < 16) {
                params += std::to_string(base + 60 + colour.index - 8);
            } else {
                params += std::to_string(base + 8) + ";5;" + std::to_string(colour.index);
            }
            break;
        case TerminalColour::Kind::rgb:
            params += std::to_string(base + 8) + ";2;" + std::to_string(colour.rgb.red) + ';' +
                      std::to_string(colour.rgb.green) + ';' + std::to_string(colour.rgb.blue);
            break;
    }
}

void append_flag(std::string& params, const char* code) {
    if (!params.empty()) params += ';';
    params += code;
}

// The SGR parameters that change before to to; reset: after a reset (0), which is
// left out where nothing follows it.
std::string look_parameters(const Look& before, const Look& to, bool reset) {
    std::string params = reset ? "0" : "";
    // Renditions are only ever turned on here; a caller that needs one off must pass reset, with
    // before as the look a reset leaves.
    if (to.bold && !before.bold) append_flag(params, "1");
    if (to.blink && !before.blink) append_flag(params, "5");
    if (to.reverse && !before.reverse) append_flag(params, "7");
    if (!(to.foreground == before.foreground)) append_colour(params, to.foreground, 30);
    if (!(to.background == before.background)) append_colour(params, to.background, 40);
    // An SGR sequence without parameters is itself a reset, so a lone "0" can go. Without reset
    // the list is never "0", as no other code is.
    return params == "0" ? "" : params;
}

}  // namespace

ColourMode choose_colour_mode(int terminfo_colours, bool terminfo_direct,
                              std::string_view colorterm) {
    // A description with fewer than 8 colours stays monochrome whatever COLORTERM says, and so
    // does a negative count.
    if (terminfo_colours >= 8 &&
        (terminfo_direct || colorterm == "truecolor" || colorterm == "24bit")) {
        return ColourMode::direct;
    }
    if (terminfo_colours >= 256) return ColourMode::palette256;
    if (terminfo_colours >= 16) return ColourMode::sixteen;
    if (terminfo_colours >= 8) return ColourMode::eight;
    return ColourMode::monochrome;
}

// The result lies in 16 to 255; the first 16 colours are avoided because users often redefine
// them. For 85, 85, 85 the cube offers 95 at distance 300, but grey 8 (level 88) is at 27, so 240
// is returned.
int nearest_of_256(const Rgb& rgb) {
    const int red = cube_step(rgb.red);
    const int green = cube_step(rgb.green);
    const int blue = cube_step(rgb.blue);
    const Rgb cube{kCubeLevels[static_cast<std::size_t>(red)],
                   kCubeLevels[static_cast<std::size_t>(green)],
                   kCubeLevels[static_cast<std::size_t>(blue)]};
    // Red weighs 36, green 6 and blue 1: 255, 85, 85 has steps 5, 1, 1 and gives 203.
    int best = 16 + 36 * red + 6 * green + blue;
    int best_distance = squared_distance(rgb, cube);
    for (int grey = 0; grey < 24; ++grey) {
        const int level = 8 + 10 * grey;
        const int distance = squared_distance(rgb, Rgb{level, level, level});
        if (distance < best_distance) {
            best = 232 + grey;
            best_distance = distance;
        }
    }
    return best;
}

// Bits 0 to 3 are the text colour, 4 to 6 the background and 7 blinking, so a background is never
// a bright colour. 0x1F is text 15 on background 1; in sixteen colours that becomes indices 15 and
// 4.
Look look_of(std::uint8_t attribute, ColourMode mode) {
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    Look look;
    look.blink = (attribute & 0x80) != 0;
    switch (mode) {
        case ColourMode::monochrome:
            // Without colours, any background but black shows as reverse, and the text colour
            // survives only as bold for its bright bit.
            look.reverse = background != 0;
            look.bold = (foreground & 0x08) != 0;
            break;
        case ColourMode::eight:
            look.bold = (foreground & 0x08) != 0;
            // Grey on black keeps the terminal's default colours. Bright white on black does too,
            // since bold already carries the bright bit.
            if ((foreground & 0x07) != 7 || background != 0) {
                look.foreground = indexed(kCgaToAnsi[static_cast<std::size_t>(foreground & 7)]);
                look.background = indexed(kCgaToAnsi[static_cast<std::size_t>(background)]);
            }
            break;
        case ColourMode::sixteen:
            // The whole text colour is tested here, unlike with eight colours: bright white must
            // get index 15, as no bold is set in this mode.
            if (foreground != 7 || background != 0) {
                look.foreground = indexed(kCgaToAnsi[static_cast<std::size_t>(foreground & 7)] +
                                          (foreground & 8));
                look.background = indexed(kCgaToAnsi[static_cast<std::size_t>(background)]);
            }
            break;
        case ColourMode::palette256:
            look.foreground =
                indexed(nearest_of_256(kCgaPalette[static_cast<std::size_t>(foreground)]));
            look.background =
                indexed(nearest_of_256(kCgaPalette[static_cast<std::size_t>(background)]));
            break;
        case ColourMode::direct:
            look.foreground = direct(kCgaPalette[static_cast<std::size_t>(foreground)]);
            look.background = direct(kCgaPalette[static_cast<std::size_t>(background)]);
            break;
    }
    return look;
}

void append_look_change(std::string& out, const std::optional<Look>& from, const Look& to) {
    // An empty from means the terminal's look is unknown, so a sequence is sent even for the
    // plainest look.
    if (from && *from == to) return;
    // A rendition is turned off only by a reset, which takes the colours with it;
    // a reset is also taken where it is shorter than the changes.
    const bool must_reset = !from || (from->bold && !to.bold) || (from->blink && !to.blink) ||
                            (from->reverse && !to.reverse);
    std::string sequence = "\x1b[" + look_parameters(Look{}, to, true) + 'm';
    if (!must_reset) {
        std::string changes = "\x1b[" + look_parameters(*from, to, false) + 'm';
        // From 34 on 41 to 36 on 41, the change alone (36) beats 0;36;41; going back to a plain
        // look, the bare reset is shorter than 39;49. On a tie the reset stays.
        if (changes.size() < sequence.size()) sequence = changes;
    }
    out += sequence;
}

}  // namespace tuvo
