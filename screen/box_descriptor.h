// Box and line descriptors built from named fields: the digit strings that
// Screen::draw_box and Screen::draw_line read (two digits per number, one per
// flag), for frames whose size is known only at run time.
#pragma once

#include <string>
#include <string_view>

namespace tuvo {

struct BoxFields {
    int column = 0;
    int row = 0;
    int height = 0;
    int width = 0;
    int style = 0;
    bool keep_interior = false;
    bool keep_window = false;
    bool reverse = false;
};

struct LineFields {
    int column = 0;
    int row = 0;
    int length = 0;
    int style = 0;
    bool horizontal = false;
    bool reverse = false;
};

// The descriptor of the box; a number outside 0..99 is held to that range.
std::string box_descriptor(const BoxFields& box);

// The descriptor of the line; a number outside 0..99 is held to that range.
std::string line_descriptor(const LineFields& line);

// The pop-up box over the middle of the screen that a command's one-off
// question or report stands in: its window stays open, in reverse video.
inline constexpr std::string_view kPopUpBox = "1511045007011";

}  // namespace tuvo
