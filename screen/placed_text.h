// A text at a fixed place of the screen: the tables of labels, titles and
// joints that the full-screen displays draw.
#pragma once

#include <string_view>

#include "screen/screen.h"

namespace tuvo {

struct PlacedText {
    int column;
    int row;
    std::string_view text;
};

// Writes the text at its place, as Screen::write does.
void write_at(Screen& screen, const PlacedText& placed);

// Writes the text at its place, every byte as its glyph (Screen::write_raw).
void write_raw_at(Screen& screen, const PlacedText& placed);

}  // namespace tuvo
