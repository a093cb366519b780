// Texts at fixed places (see placed_text.h).
#include "screen/placed_text.h"

namespace tuvo {

void write_at(Screen& screen, const PlacedText& placed) {
    screen.move_to(placed.column, placed.row);
    screen.write(placed.text);
}

void write_raw_at(Screen& screen, const PlacedText& placed) {
    screen.move_to(placed.column, placed.row);
    screen.write_raw(placed.text);
}

}  // namespace tuvo
