// The sixteen colours of the CGA text screen as red, green and blue (0-255), by
// CGA colour number (1 blue, 4 red, 6 brown), as the attribute byte counts them.
#pragma once

#include <array>

namespace tuvo {

struct Rgb {
    int red, green, blue;
};

inline constexpr std::array<Rgb, 16> kCgaPalette = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

}  // namespace tuvo
