// The headless backend: no keys, and at exit the transcript of what was shown.
#include <gtest/gtest.h>

#include "screen/backend.h"
#include "screen/screen.h"

namespace tuvo {
namespace {

TEST(HeadlessBackend, HasNoKeysAndAllowsFortyThreeLines) {
    std::unique_ptr<Backend> backend = make_headless_backend(false);
    EXPECT_FALSE(backend->interactive());
    EXPECT_EQ(backend->max_rows(), 43);
    EXPECT_FALSE(backend->read_key(-1));
}

TEST(HeadlessBackend, TranscriptIsTheScrolledLinesThenTheScreenWithoutBlankRowsBelow) {
    Screen screen;
    std::string expected;
    for (int i = 1; i <= 30; ++i) {
        std::string line = "line " + std::to_string(i) + "  ";
        screen.write(line);
        screen.newline();
        expected += "line " + std::to_string(i) + "\n";
    }
    screen.write("\xC9\xCD\xBB");
    expected += "╔═╗\n";
    ASSERT_FALSE(screen.scrolled_off().empty());

    testing::internal::CaptureStdout();
    make_headless_backend(true)->finish(screen);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);

    testing::internal::CaptureStdout();
    make_headless_backend(false)->finish(screen);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace tuvo
