// The read buffer begins on a page boundary whatever its size, so that blocks
// cut from it at multiples of a page do too.
#include "platform/read_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tuvo::platform {
namespace {

TEST(ReadBuffer, BeginsOnAPageBoundary) {
    for (const std::size_t size : {std::size_t{1}, std::size_t{4097}, std::size_t{8} << 20}) {
        const ReadBuffer buffer(size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.data()) % 4096, 0u) << size;
        EXPECT_EQ(buffer.span().size(), size);
    }
}

}  // namespace
}  // namespace tuvo::platform
