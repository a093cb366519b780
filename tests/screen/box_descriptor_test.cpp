// Descriptors built from named fields read back as the same frame: two digits
// per number (held to 0..99), one per flag, in the order draw_box reads them.
#include "screen/box_descriptor.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

TEST(BoxDescriptor, FieldsLandInTheirColumns) {
    EXPECT_EQ(box_descriptor({.column = 15,
                              .row = 11,
                              .height = 4,
                              .width = 50,
                              .style = 7,
                              .keep_window = true,
                              .reverse = true}),
              kPopUpBox);
    EXPECT_EQ(
        box_descriptor({.column = 1, .row = 1, .height = 143, .width = -3, .keep_interior = true}),
        "0101990000100");
    EXPECT_EQ(
        line_descriptor({.column = 63, .row = 7, .length = 18, .style = 3, .horizontal = true}),
        "6307180310");
}

}  // namespace
}  // namespace tuvo
