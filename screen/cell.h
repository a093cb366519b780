// One character cell of the text screen: a Unicode scalar (TUVO writes code
// page 437 characters, which are kept as the Unicode characters they show) and
// the DOS attribute byte (background * 16 + foreground, bit 3 bright, bit 7 blink).
#pragma once

#include <cstdint>

namespace tuvo {

struct Cell {
    char32_t ch = U' ';
    std::uint8_t attr = 0x07;

    friend bool operator==(const Cell&, const Cell&) = default;
};

}  // namespace tuvo
