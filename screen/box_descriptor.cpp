// Box and line descriptors from named fields (see box_descriptor.h).
#include "screen/box_descriptor.h"

#include <algorithm>

namespace tuvo {
namespace {

void append_number(std::string& descriptor, int number) {
    // Fields are found by position, so each number must fill exactly two digits: 7 gives "07", 120
    // gives "99" and -3 gives "00".
    const int held = std::clamp(number, 0, 99);
    descriptor += static_cast<char>('0' + held / 10);
    descriptor += static_cast<char>('0' + held % 10);
}

void append_flag(std::string& descriptor, bool flag) {
    descriptor += flag ? '1' : '0';
}

}  // namespace

std::string box_descriptor(const BoxFields& box) {
    std::string descriptor;
    // The order is the format, five numbers and then three flags, 13 characters in all; kPopUpBox
    // reads as column 15, row 11, height 4, width 50, style 7.
    for (int number : {box.column, box.row, box.height, box.width, box.style})
        append_number(descriptor, number);
    for (bool flag : {box.keep_interior, box.keep_window, box.reverse})
        append_flag(descriptor, flag);
    return descriptor;
}

std::string line_descriptor(const LineFields& line) {
    std::string descriptor;
    // Column 5, row 3, length 20, style 1, horizontal and not reversed give "0503200110".
    for (int number : {line.column, line.row, line.length, line.style})
        append_number(descriptor, number);
    append_flag(descriptor, line.horizontal);
    append_flag(descriptor, line.reverse);
    return descriptor;
}

}  // namespace tuvo
