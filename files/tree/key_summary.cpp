// The key summaries' shared lines and their drawing.
#include "files/tree/key_summary.h"

#include <array>

namespace tuvo {
namespace {

constexpr std::array<PlacedText, 5> kMovementLines = {{
    {1, 1, " PgUp \xB3 PgDn"},
    {1, 2, " Home \xB3 End"},
    {1, 4, "   \x18  \xB3  \x19"},
    {1, 5, "   \x1B  \xB3  \x1A"},
    {1, 6, " 1st letter"},
}};

}  // namespace

std::span<const PlacedText> movement_key_lines() {
    return kMovementLines;
}

void draw_key_summary(Screen& screen, std::string_view box, std::span<const PlacedText> lines,
                      std::span<const PlacedText> titles) {
    screen.draw_box(box);
    for (std::span<const PlacedText> part : {movement_key_lines(), lines}) {
        for (const PlacedText& line : part)
            write_raw_at(screen, line);
    }
    // The lines above are placed from the interior's top left, but the titles sit on the box's
    // edges in screen coordinates, so the window must be widened in between. A caller that wants
    // another window sets it after this call, and gets reverse video switched off.
    screen.full_window();
    screen.set_reverse(true);
    for (const PlacedText& title : titles)
        write_at(screen, title);
    screen.set_reverse(false);
}

}  // namespace tuvo
