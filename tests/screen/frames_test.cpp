// Frames and dividing lines drawn from descriptors: whole-screen frames, joints
// of lines on frames, the keep-interior, keep-window and reverse flags, short
// descriptors, style reuse and frames cut at the screen edge.
#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "screen/screen.h"
#include "tests/support/golden.h"

namespace tuvo {
namespace {

using test::expect_screen_matches_golden;

std::string repeat(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// The characters of count cells of a row, as UTF-8.
std::string cells(const Screen& screen, int row, int first_col, int count) {
    std::string text;
    for (int col = first_col; col < first_col + count; ++col)
        cp437::append_utf8(text, screen.cell(col, row).ch);
    return text;
}

void fill_with_text(Screen& screen) {
    for (int row = 1; row <= screen.rows(); ++row) {
        screen.move_to(1, row);
        screen.write(std::string(80, static_cast<char>('a' + row % 26)));
    }
    screen.move_to(1, 1);
}

TEST(Frames, DoubleFrameAroundTheWholeScreen) {
    Screen screen;
    fill_with_text(screen);
    screen.draw_box("0101258007");
    expect_screen_matches_golden(screen.dump_text(), "box_full_25");
    // A 10-character descriptor has every flag off: interior cleared, full screen current.
    EXPECT_EQ(screen.row_text(13), "║" + std::string(78, ' ') + "║");
    EXPECT_EQ(screen.window_width(), 80);
    EXPECT_EQ(screen.window_height(), 25);

    Screen tall(43);
    tall.draw_box("0101438007");
    expect_screen_matches_golden(tall.dump_text(), "box_full_43");
    EXPECT_EQ(tall.row_text(43), "╚" + repeat("═", 78) + "╝");
}

TEST(Frames, DividingLinesJoinTheFrame) {
    Screen screen;
    screen.draw_box("0101258007");
    screen.draw_line("010880031");  // double line across row 8
    screen.draw_line("11081804");   // single line down column 11 from row 8
    screen.draw_line("40080809");   // style 9 selects nothing: style 4 again
    screen.draw_line("150539");     // no style: style 4 again, to the bottom edge
    expect_screen_matches_golden(screen.dump_text(), "frame_dividing_lines");
    EXPECT_EQ(screen.cell(1, 8).ch, U'╠');
    EXPECT_EQ(screen.cell(80, 8).ch, U'╣');
    EXPECT_EQ(screen.cell(11, 8).ch, U'╤');
    EXPECT_EQ(screen.cell(11, 25).ch, U'╧');
    EXPECT_EQ(screen.cell(40, 15).ch, U'╧');
    EXPECT_EQ(screen.cell(15, 5).ch, U'╤');
    EXPECT_EQ(screen.cell(15, 8).ch, U'│');
    EXPECT_EQ(screen.cell(15, 25).ch, U'╧');
}

TEST(Frames, KeepInteriorLeavesTheTextUnderTheFrame) {
    Screen kept;
    fill_with_text(kept);
    kept.draw_box("0503051006101");  // keep interior, reverse
    EXPECT_EQ(kept.row_text(5), "ffff│ffffffff│" + std::string(66, 'f'));
    EXPECT_EQ(kept.cell(5, 3).attr, 0x70);
    EXPECT_EQ(kept.cell(6, 4).attr, 0x07);
    EXPECT_EQ(kept.attribute(), 0x07);  // reverse ends with the frame

    Screen cleared;
    fill_with_text(cleared);
    cleared.draw_box("0503051006");
    EXPECT_EQ(cells(cleared, 5, 1, 16), "ffff│        │ff");
}

TEST(Frames, KeepWindowClipsOutputAndScrollsOnlyTheInterior) {
    Screen screen;
    fill_with_text(screen);
    screen.draw_box("100406200701");  // interior columns 11-28, rows 5-8, left current
    EXPECT_EQ(screen.state().origin_col, 11);
    EXPECT_EQ(screen.state().origin_row, 5);
    EXPECT_EQ(screen.window_width(), 18);
    EXPECT_EQ(screen.window_height(), 4);
    screen.write("a line longer than the interior of the frame\r\n");
    screen.write("two\r\nthree\r\nfour\r\nfive");
    expect_screen_matches_golden(screen.dump_text(), "box_keep_window");
    EXPECT_EQ(screen.row_text(4),
              std::string(9, 'e') + "╔" + repeat("═", 18) + "╗" + std::string(51, 'e'));
    EXPECT_EQ(cells(screen, 8, 10, 20), "║five              ║");
    EXPECT_EQ(cells(screen, 9, 9, 3), "j╚═");
    EXPECT_TRUE(screen.scrolled_off().empty());
}

TEST(Frames, FrameCutAtTheScreenEdgeKeepsItsCorners) {
    Screen screen;
    screen.draw_box("7520100906");
    EXPECT_EQ(screen.cell(75, 20).ch, U'┌');
    EXPECT_EQ(screen.cell(80, 20).ch, U'┐');
    EXPECT_EQ(screen.cell(75, 25).ch, U'└');
    EXPECT_EQ(screen.cell(80, 25).ch, U'┘');
    EXPECT_EQ(screen.cell(80, 22).ch, U'│');
    EXPECT_EQ(screen.row_text(25).substr(74), "└────┘");
}

TEST(Frames, RecolourOnlyFillStillDrawsTheEdges) {
    Screen screen;
    fill_with_text(screen);
    screen.set_fill_char(0);
    screen.set_colour(7, 1);
    screen.draw_box("0101040607");
    EXPECT_EQ(cells(screen, 1, 1, 8), "╔════╗bb");
    EXPECT_EQ(cells(screen, 2, 1, 8), "║cccc║cc");
    EXPECT_EQ(cells(screen, 4, 1, 8), "╚════╝ee");
    EXPECT_EQ(screen.cell(3, 2).attr, 0x17);
    EXPECT_EQ(screen.cell(8, 2).attr, 0x07);
    EXPECT_EQ(screen.state().fill_char, 0);
}

// The frame of the file-list screen, composed off the screen in save area 2.
TEST(Frames, FileListFrameComposedInASaveArea) {
    Screen screen;
    screen.write("C:\\>");
    screen.save(1);
    screen.save(2);
    screen.set_tracking(false);
    screen.direct_to(2);
    screen.clear_window();
    for (const char* box : {"01010380061", "01034145061", "51030630061", "51091730071"})
        screen.draw_box(box);
    for (const char* line : {"010545051", "14053901", "23053901", "32053901", "38053901"})
        screen.draw_line(line);
    screen.direct_to_display();
    EXPECT_EQ(screen.row_text(1), "C:\\>");
    screen.restore(2);
    screen.set_tracking(true);
    expect_screen_matches_golden(screen.dump_text(), "file_list_frame");
    screen.restore(1);
    EXPECT_EQ(screen.dump_text(), "C:\\>\n" + std::string(24, '\n'));
}

}  // namespace
}  // namespace tuvo
