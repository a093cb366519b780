// One character cell of the text screen: a Unicode scalar (TUVO writes code
// page 437 characters, which are kept as the Unicode characters they show) and
// the DOS attribute byte (background * 16 + foreground, bit 3 bright, bit 7 blink).
// A child program's output may also hold characters two columns wide and
// combining marks; TUVO's own text never does.
#pragma once

#include <array>
#include <cstdint>

namespace tuvo {

struct Cell {
    static constexpr int kMaxMarks = 3;

    char32_t ch = U' ';
    std::uint8_t attr = 0x07;
    // ch is two columns wide and takes the next cell too.
    bool wide = false;
    // The right half of the double-width character in the cell before (ch is a blank).
    bool wide_tail = false;
    // Combining marks drawn with ch, in order (0: none).
    std::array<char32_t, kMaxMarks> marks{};

    friend bool operator==(const Cell&, const Cell&) = default;
};

// Whether left and right hold one double-width character across them (a
// character written later over either half breaks the pair).
constexpr bool wide_pair(const Cell& left, const Cell& right) {
    return left.wide && right.wide_tail;
}

}  // namespace tuvo
