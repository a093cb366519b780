// The addresses and counts typed in the editor: their range, "%" and the errors.
#include "tools/editor/address.h"

#include <gtest/gtest.h>

#include <string_view>

#include "command/vocabulary/messages.h"

namespace tuvo {
namespace {

TEST(TypedAddress, RangePercentAndErrors) {
    EXPECT_EQ(evaluate_address("100+28").value(), 128u);
    EXPECT_EQ(evaluate_address("16777215").value(), 16777215u);
    EXPECT_EQ(evaluate_address("ff,h").value(), 255u);
    // The fraction is dropped, so 3.5 gives 3.
    EXPECT_EQ(evaluate_address("7/2").value(), 3u);
    // The second argument is the value "%" stands for, here 300, so 300*2 gives 600.
    EXPECT_EQ(evaluate_address("%*2", 300).value(), 600u);
    // The top of the range is 2^24 - 1. "-0.5" fails too, although cutting its fraction off would
    // leave 0, so a negative result is refused before it is cut.
    for (const std::string_view out : {"16777216", "0-1", "1/ma", "-0.5", "9999999999*10"})
        EXPECT_EQ(evaluate_address(out).error().id, MessageId::address_out_of_range) << out;
    EXPECT_EQ(evaluate_address("12Q").error(), (Message{MessageId::invalid_number, "12Q"}));
    EXPECT_EQ(evaluate_address("%").error().id, MessageId::invalid_number)
        << "no file 2 position to stand for";
}

}  // namespace
}  // namespace tuvo
