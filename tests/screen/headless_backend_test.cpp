// The headless backend: no keys, the rows leaving an attached screen printed as
// they leave, and at exit the transcript of what was shown.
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

TEST(HeadlessBackend, AnAttachedScreenHandsOverEachRowAsItLeavesAndKeepsNone) {
    Screen screen;
    testing::internal::CaptureStdout();
    std::unique_ptr<Backend> backend = make_headless_backend(true);
    backend->attach(screen);
    for (int i = 1; i <= 27; ++i) {
        screen.write("line " + std::to_string(i));
        screen.newline();
    }
    // Into a file lines are gathered until the next wait or the end.
    backend->flush(screen);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "line 1\nline 2\nline 3\n");
    EXPECT_TRUE(screen.scrolled_off().empty());
    testing::internal::CaptureStdout();
    backend->finish(screen);
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("line 4\n", 0), 0u);
    screen.set_scroll_receiver({});
}

}  // namespace
}  // namespace tuvo
