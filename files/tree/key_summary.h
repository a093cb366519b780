// The key summaries of the tree screen and the subdirectory picker: a double
// box whose interior lists the keys (the movement keys both share, then their
// own), with reverse-video section titles placed on the full screen.
#pragma once

#include <span>
#include <string_view>

#include "screen/placed_text.h"
#include "screen/screen.h"

namespace tuvo {

// The paging and moving keys, from the interior's first line on.
std::span<const PlacedText> movement_key_lines();

// Draws the box (its interior cleared and left as the window), the movement
// keys, the further lines inside it, then the titles on the full screen.
void draw_key_summary(Screen& screen, std::string_view box, std::span<const PlacedText> lines,
                      std::span<const PlacedText> titles);

}  // namespace tuvo
