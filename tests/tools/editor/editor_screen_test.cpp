// The editor's screen through the real program: the filter shows control codes
// as dots or as their glyphs.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/editor/editor_run.h"

namespace tuvo::test {
namespace {

TEST(Editor, FilterShowsControlCodesAsDotsOrGlyphs) {
    TempDir c;
    c.write("CTRL.BIN", std::string("\x07\x00\x41\x82\x7F", 5));
    EXPECT_EQ(cols(run_in(c, "CTRL.BIN/EF", ""), 9, 64, 68), "..A..");
    EXPECT_EQ(cols(run_in(c, "CTRL.BIN/EF", "F"), 9, 64, 68), "•.Aé⌂");
}

}  // namespace
}  // namespace tuvo::test
