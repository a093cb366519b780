// The screen model: window clamping, attributes, text output and its control
// codes, the specials, scrolling, save areas and directed output, cursor tracking.
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tuvo {
namespace {

// Reads cells by screen column and row, both from 1, whatever window is open. Blanks at the end
// are kept, which row_text drops, so a test can see the cells on both sides of a window. Each cell
// is narrowed to one char, so this works for ASCII text only.
std::string row_part(const Screen& screen, int row, int first_col, int count) {
    std::string text;
    for (int col = first_col; col < first_col + count; ++col)
        text += static_cast<char>(screen.cell(col, row).ch);
    return text;
}

// The first column and row count as part of the window, so the room left is 80 - (col - 1) by rows
// - (row - 1). On 43 rows a window at row 30 can have 43 - 29 = 14 rows; at row 3 the 41 asked for
// just fit, while 25 rows leave 23.
TEST(ScreenWindow, OpeningIsClampedToTheScreenEdge) {
    struct Case {
        int rows, col, row, width, height;
        int want_width, want_height;
    };
    const Case cases[] = {
        {25, 75, 20, 10, 10, 6, 6},  // cut to 80 - 74 and 25 - 19
        {25, 1, 1, 0, 0, 1, 1},      // 0 counts as 1
        {25, 1, 1, 80, 25, 80, 25},
        {25, 1, 3, 45, 41, 45, 23},  // a box meant to reach the last
                                     // row of either height
        {43, 1, 3, 45, 41, 45, 41},
        {43, 1, 30, 20, 20, 20, 14},
        {25, 80, 25, 5, 5, 1, 1},
    };
    for (const auto& c : cases) {
        Screen screen(c.rows);
        screen.open_window_at(c.col, c.row, c.width, c.height);
        const auto& s = screen.state();
        // The origin stays where it was asked for; only the size gives way.
        EXPECT_EQ(s.origin_col, c.col);
        EXPECT_EQ(s.origin_row, c.row);
        EXPECT_EQ(s.width, c.want_width) << c.col << "," << c.row;
        EXPECT_EQ(s.height, c.want_height) << c.col << "," << c.row;
        EXPECT_EQ(screen.col(), 1);
        EXPECT_EQ(screen.row(), 1);
    }
}

TEST(ScreenWindow, CursorIsClampedAndWindowsNestByTheCursor) {
    Screen screen;
    screen.open_window_at(11, 5, 20, 4);
    screen.move_to(99, 99);
    EXPECT_EQ(screen.col(), 20);
    EXPECT_EQ(screen.row(), 4);
    // Positions below 1, negative ones too, clamp to 1, just as those past the far edge clamp to
    // the window's size.
    screen.move_to(0, -3);
    EXPECT_EQ(screen.col(), 1);
    EXPECT_EQ(screen.row(), 1);
    // A window opened inside a window has its origin at the cursor, in screen terms.
    screen.open_window_at(3, 2, 5, 2);
    // Both origins count from 1, so one is taken off when they are added: 11 + 3 - 1 = 13 and 5 +
    // 2 - 1 = 6.
    EXPECT_EQ(screen.state().origin_col, 13);
    EXPECT_EQ(screen.state().origin_row, 6);
    screen.write("X");
    EXPECT_EQ(screen.cell(13, 6).ch, U'X');
    // Leaves both nested windows at once: the size is the whole screen's again, not that of the
    // window outside.
    screen.full_window();
    EXPECT_EQ(screen.window_width(), 80);
    EXPECT_EQ(screen.window_height(), 25);
}

// The attribute holds the foreground in bits 0-3, the background in bits 4-6 and blink in bit 7,
// so colour 14 on 1 gives 0x1E. Reversed, the low three bits of 14, which are 6, become the
// background and 1 the foreground: 0x61.
TEST(ScreenAttribute, ColourReverseBrightBlinkAndMonochrome) {
    Screen colour;
    EXPECT_EQ(colour.attribute(), 0x07);
    colour.set_colour(14, 1);
    EXPECT_EQ(colour.attribute(), 0x1E);
    colour.set_reverse(true);
    EXPECT_EQ(colour.attribute(), 0x61);  // the pair exchanged, no bright bit in the background
    // The bright bit of 14 is missing from 0x61, so 0x1E can come back only if the colours are
    // remembered apart from the reversed attribute.
    colour.set_reverse(false);
    EXPECT_EQ(colour.attribute(), 0x1E);
    colour.set_blink(true);
    // 7 on 4 is 0x47, and the blink bit 0x80 makes it 0xC7.
    colour.set_colour(7, 4);  // bits 0-6 replaced, blink kept
    EXPECT_EQ(colour.attribute(), 0xC7);
    colour.set_bright(true);
    EXPECT_EQ(colour.attribute(), 0xCF);
    colour.set_colour(2, 0);  // bright is part of bits 0-6
    EXPECT_EQ(colour.attribute(), 0x82);

    Screen mono;
    mono.set_monochrome(true);
    // In monochrome a colour pair leaves the attribute at 0x07, but reverse, bright and blink
    // still work: 0x07 with 0x08 and 0x80 gives 0x8F.
    mono.set_colour(14, 1);
    EXPECT_EQ(mono.attribute(), 0x07);
    mono.set_reverse(true);
    EXPECT_EQ(mono.attribute(), 0x70);
    mono.set_reverse(false);
    mono.set_bright(true);
    mono.set_blink(true);
    EXPECT_EQ(mono.attribute(), 0x8F);
}

TEST(ScreenOutput, ControlCodesActOrShowAsGlyphs) {
    Screen screen;
    screen.move_to(1, 2);
    // The carriage return goes back to column 1 without erasing, so C replaces A alone and the
    // cursor ends in column 2. That is why the D after the line feed lands in column 2 of row 3.
    screen.write("AB\rC");
    EXPECT_EQ(screen.row_text(2), "CB");
    screen.write("\nD");  // line feed keeps the column
    EXPECT_EQ(screen.row_text(3), " D");
    screen.carriage_return();
    // The backspaces find the cursor in column 1 already and leave it there. E then fills column
    // 1, the bell code rings without taking a cell, and code 1, which has no action, shows as a
    // glyph over the D.
    screen.write("\b\bE\a\x01");
    EXPECT_EQ(screen.row_text(3), "E☺");
    EXPECT_EQ(screen.bells(), 1u);
    screen.newline();
    // Raw output gives the same codes no effect: each takes one cell as a glyph, and the bell
    // count stays at 1.
    screen.write_raw("\r\n\a");
    EXPECT_EQ(screen.row_text(4), "♪◙•");
    EXPECT_EQ(screen.bells(), 1u);
}

TEST(ScreenOutput, LastColumnAndLastRowKeepTheCursor) {
    Screen screen;
    screen.move_to(79, 1);
    // X and Y fill columns 79 and 80. The cursor can't leave column 80 and nothing wraps, so Z
    // replaces Y.
    screen.write("XYZ");
    EXPECT_EQ(screen.row_text(1), std::string(78, ' ') + "XZ");
    EXPECT_EQ(screen.col(), 80);

    screen.set_vertical(true);
    screen.move_to(3, 23);
    // Vertical output treats the last row as plain output treats the last column: c lands in row
    // 25, d replaces it, and the screen does not scroll.
    screen.write("abcd");
    screen.set_vertical(false);
    EXPECT_EQ(screen.cell(3, 23).ch, U'a');
    EXPECT_EQ(screen.cell(3, 24).ch, U'b');
    EXPECT_EQ(screen.cell(3, 25).ch, U'd');
    EXPECT_EQ(screen.row(), 25);
    EXPECT_TRUE(screen.scrolled_off().empty());
}

TEST(ScreenOutput, ItemsArePaddedOrTrimmed) {
    Screen screen;
    screen.set_colour(0, 7);
    // The two letters and their blanks are padded to 6 columns, so the cursor stands in column 7,
    // the first cell without the item's colour.
    screen.write_item("AB  ", 6);
    EXPECT_EQ(screen.col(), 7);
    EXPECT_EQ(screen.cell(6, 1).attr, 0x70);  // the padding is painted too
    EXPECT_EQ(screen.cell(7, 1).attr, 0x07);
    screen.write_item("TOOLONG", 3);
    EXPECT_EQ(screen.row_text(1), "AB    TOO");
    screen.set_trimmed(true);
    // With trimming on, the blanks at the end are dropped and no padding is added: only X is
    // written, from column 10 to 11.
    screen.write_item("X  ", 3);
    EXPECT_EQ(screen.col(), 11);
}

TEST(ScreenScroll, LineFeedOnTheLastRowScrollsOnlyTheWindow) {
    Screen screen;
    // Gives each row a letter of its own, row 4 E, row 5 F and so on, so that a row that moved can
    // be told from one that stayed. A full 80 characters do not scroll even row 25, as the cursor
    // stays in the last column.
    for (int row = 1; row <= 25; ++row) {
        screen.move_to(1, row);
        screen.write(std::string(80, static_cast<char>('A' + row % 26)));
    }
    screen.open_window_at(11, 5, 10, 3);
    // Three rows hold four lines, so the last line feed scrolls once and "one" is lost. The
    // letters behind the text move with it: "two" was written over the Gs of row 6 and takes them
    // up to row 5. The row that comes in is blank, so "four" has no Hs after it.
    screen.write("one\r\ntwo\r\nthree\r\nfour");
    EXPECT_EQ(row_part(screen, 5, 10, 12), "FtwoGGGGGGGF");
    EXPECT_EQ(row_part(screen, 6, 10, 12), "GthreeHHHHHG");
    EXPECT_EQ(row_part(screen, 7, 10, 12), "Hfour      H");
    EXPECT_EQ(row_part(screen, 4, 10, 12), "EEEEEEEEEEEE");
    EXPECT_EQ(row_part(screen, 8, 10, 12), "IIIIIIIIIIII");
    EXPECT_TRUE(screen.scrolled_off().empty());
}

TEST(ScreenScroll, FullWidthWindowsScrollInsertAndDeleteOnlyTheirRows) {
    Screen screen;
    for (int row = 1; row <= 25; ++row) {
        screen.move_to(1, row);
        screen.write(std::string(80, static_cast<char>('A' + row % 26)));
    }
    screen.open_window_at(1, 5, 80, 3);
    screen.write("one\r\ntwo\r\nthree\r\nfour");
    EXPECT_EQ(row_part(screen, 4, 1, 6), "EEEEEE");
    EXPECT_EQ(row_part(screen, 5, 1, 6), "twoGGG");
    EXPECT_EQ(row_part(screen, 7, 1, 6), "four  ");
    EXPECT_EQ(row_part(screen, 8, 1, 6), "IIIIII");
    // Kept because inserting a line pushes "four" out at the bottom of the window for good.
    // Deleting the line again moves the other rows back but leaves row 7 blank; only the restore
    // brings "four" back.
    screen.save(1);
    screen.move_to(1, 1);
    screen.insert_line();
    EXPECT_EQ(row_part(screen, 5, 1, 6), "      ");
    EXPECT_EQ(row_part(screen, 6, 1, 6), "twoGGG");
    EXPECT_EQ(row_part(screen, 8, 1, 6), "IIIIII");
    screen.delete_line();
    EXPECT_EQ(row_part(screen, 5, 1, 6), "twoGGG");
    EXPECT_EQ(row_part(screen, 7, 1, 6), "      ");
    screen.restore(1);
    EXPECT_EQ(row_part(screen, 6, 1, 6), "threeH");
    EXPECT_EQ(row_part(screen, 7, 1, 6), "four  ");
    EXPECT_TRUE(screen.scrolled_off().empty());
}

TEST(ScreenOutput, TextBeyondTheWindowEdgeEndsInItsLastCell) {
    Screen screen;
    screen.open_window_at(3, 2, 5, 2);
    // The letters a to d take the first four columns; e, f, g and h each land in the fifth, where
    // h remains.
    screen.write("abcdefgh");
    EXPECT_EQ(row_part(screen, 2, 2, 7), " abcdh ");
    EXPECT_EQ(screen.col(), 5);
    screen.move_to(4, 2);
    // After y is written in the last column the cursor is still on it, not past it. The backspace
    // therefore goes to column 4, and z replaces x.
    screen.write("xy\bz");
    EXPECT_EQ(row_part(screen, 3, 3, 5), "   zy");
}

// Long rows (a run whose rows are printed): what a full-width window gets past its
// last column is kept beyond it, the cells stay as the 80 columns show them.
TEST(ScreenOutput, LongRowsKeepTheTextBeyondTheLastColumn) {
    // Different letters mark the places that matter: b is column 80, the c's begin beyond it, and
    // d is column 100. Where the text is kept, b stays in the last cell; where it piles up, d ends
    // there.
    const std::string hundred = std::string(79, 'a') + "b" + std::string(19, 'c') + "d";
    Screen screen;
    screen.set_long_rows(true);
    screen.write(hundred);
    EXPECT_EQ(screen.row_text(1), std::string(79, 'a') + "b");
    EXPECT_EQ(screen.whole_row_text(1), hundred);
    EXPECT_EQ(screen.col(), 80);
    // Output goes on beyond the edge until the cursor moves; blanks at the edge stay.
    screen.write("e");
    screen.write_char32(U'é');
    EXPECT_EQ(screen.whole_row_text(1), hundred + "eé");
    screen.newline();
    screen.write(std::string(79, ' ') + " " + "tail");
    EXPECT_EQ(screen.whole_row_text(2), std::string(80, ' ') + "tail");

    // A line feed alone leaves the cursor in column 80: the next character is that
    // row's own, not more of the row above.
    screen.move_to(75, 3);
    // From column 75 the 1 falls in column 80 and the 2 is kept beyond it, so the row has text
    // past its edge when the line feed comes.
    screen.write("vwxyz12");
    screen.line_feed();
    screen.write("!");
    EXPECT_EQ(screen.whole_row_text(3), std::string(74, ' ') + "vwxyz12");
    EXPECT_EQ(screen.whole_row_text(4), std::string(79, ' ') + "!");

    // A row written again from its start and cleared to its end loses what it had beyond.
    screen.move_to(1, 1);
    screen.write("short");
    screen.clear_to_eol();
    EXPECT_EQ(screen.whole_row_text(1), "short");

    // Rows leaving the top carry the text beyond them; a row scrolled in is empty.
    Screen scrolled;
    scrolled.set_long_rows(true);
    std::vector<std::string> left;
    scrolled.set_scroll_receiver([&](std::string_view line) { left.emplace_back(line); });
    scrolled.write(hundred);
    // The first 24 newlines take the cursor from row 1 to row 25; the 25th scrolls, so just one
    // row leaves.
    for (int i = 0; i < 25; ++i)
        scrolled.newline();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], hundred);
    EXPECT_EQ(scrolled.whole_row_text(25), "");

    // Windows narrower than the screen, and screens without long rows, pile into the last cell.
    Screen framed;
    framed.set_long_rows(true);
    // This window reaches column 80 but starts in column 2, so it is not full width. Its 79 cells
    // take 79 a's, and the rest of the text replaces the last of them, ending with d.
    framed.open_window_at(2, 1, 79, 1);
    framed.write(hundred);
    EXPECT_EQ(framed.whole_row_text(1), " " + std::string(78, 'a') + "d");
    Screen shown;
    shown.write(hundred);
    EXPECT_EQ(shown.whole_row_text(1), std::string(79, 'a') + "d");
}

TEST(ScreenScroll, RowsLeavingTheTopOfTheScreenAreKept) {
    Screen screen;
    for (int i = 1; i <= 27; ++i) {
        screen.write("line " + std::to_string(i) + "   ");
        if (i < 27) screen.newline();
    }
    ASSERT_EQ(screen.scrolled_off().size(), 2u);
    EXPECT_EQ(screen.scrolled_off()[0], "line 1");
    EXPECT_EQ(screen.scrolled_off()[1], "line 2");
    EXPECT_EQ(screen.row_text(1), "line 3");
    EXPECT_EQ(screen.row_text(25), "line 27");

    // Only full-width windows at the top row feed the record, and never without limit.
    Screen narrow;
    narrow.open_window(79, 25);
    for (int i = 0; i < 30; ++i)
        narrow.newline();
    EXPECT_TRUE(narrow.scrolled_off().empty());
    Screen strip;
    strip.open_window(80, 1);
    strip.write_raw("┌");
    // In a window of one row every line feed scrolls, so five rows more than the limit leave the
    // top.
    for (std::size_t i = 0; i < Screen::kScrollbackLimit + 5; ++i)
        strip.line_feed();
    EXPECT_EQ(strip.scrolled_off().size(), Screen::kScrollbackLimit);
}

TEST(ScreenSpecials, ClearInsertAndDeleteStayInTheWindow) {
    Screen screen;
    for (int row = 1; row <= 6; ++row) {
        screen.move_to(1, row);
        screen.write("0123456789");
    }
    screen.open_window_at(3, 2, 5, 4);  // columns 3-7, rows 2-5
    screen.move_to(2, 1);
    // The cursor is on screen column 4. The digits 3, 4 and 5 move right and the 6 drops out at
    // the window's edge, while 7, 8 and 9 outside stay. The two deletions then take out the blank
    // and the 3, and blanks come in at column 7.
    screen.insert_blank();
    EXPECT_EQ(screen.row_text(2), "012 345789");
    screen.delete_char();
    screen.delete_char();
    EXPECT_EQ(screen.row_text(2), "01245  789");
    screen.move_to(1, 2);
    // Within columns 3-7, rows 3 and 4 move down to 4 and 5, and what row 5 held there is lost.
    // Row 6 lies below the window and keeps its text.
    screen.insert_line();
    EXPECT_EQ(screen.row_text(3), "01     789");
    EXPECT_EQ(screen.row_text(4), "0123456789");
    EXPECT_EQ(screen.row_text(5), "0123456789");
    screen.move_to(1, 1);
    screen.delete_line();
    EXPECT_EQ(screen.row_text(2), "01     789");
    EXPECT_EQ(screen.row_text(5), "01     789");
    EXPECT_EQ(screen.row_text(6), "0123456789");
    screen.move_to(1, 1);
    screen.write("abcde");
    screen.move_to(3, 1);
    screen.clear_to_eol();
    EXPECT_EQ(screen.row_text(2), "01ab   789");
    screen.move_to(4, 2);
    // Clears from the cursor to the window's right edge, columns 6-7 of row 3, and then the
    // window's full width in rows 4 and 5.
    screen.clear_to_end_of_window();
    EXPECT_EQ(screen.row_text(3), "01234  789");
    EXPECT_EQ(screen.row_text(4), "01     789");
    EXPECT_EQ(screen.row_text(5), "01     789");
    EXPECT_EQ(screen.row_text(1), "0123456789");
}

TEST(ScreenSpecials, FillCharacterZeroOnlyRecolours) {
    Screen screen;
    screen.write("MENU BAR");
    screen.set_fill_char(0);
    screen.set_reverse(true);
    screen.open_window_at(1, 1, 4, 1);
    // With fill character 0 the clearing leaves the letters alone and gives the window's four
    // cells the current attribute, 0x70.
    screen.clear_window();
    EXPECT_EQ(screen.row_text(1), "MENU BAR");
    EXPECT_EQ(screen.cell(4, 1).attr, 0x70);
    EXPECT_EQ(screen.cell(5, 1).attr, 0x07);
    // Shifting operations bring in a blank, not a stale copy.
    screen.delete_char();
    EXPECT_EQ(screen.row_text(1), "ENU  BAR");
    screen.set_fill_char('.');
    screen.clear_to_eol();
    EXPECT_EQ(screen.row_text(1), ".... BAR");
}

TEST(ScreenSaveAreas, RestoreBringsBackCellsAndWindowState) {
    Screen screen;
    screen.write("before");
    screen.set_colour(3, 1);
    screen.set_fill_char(0);
    screen.open_window_at(10, 10, 20, 5);
    screen.move_to(4, 3);
    screen.save(3);

    // Window, colours, fill character, cursor and cells are all changed here, so none of the
    // values checked after the restore can be left over by chance.
    screen.full_window();
    screen.set_colour(7, 0);
    screen.set_fill_char(' ');
    screen.clear_window();
    screen.write("popup");

    screen.restore(3);
    EXPECT_EQ(screen.row_text(1), "before");
    const auto& s = screen.state();
    EXPECT_EQ(s.origin_col, 10);
    EXPECT_EQ(s.origin_row, 10);
    EXPECT_EQ(s.width, 20);
    EXPECT_EQ(s.height, 5);
    EXPECT_EQ(screen.col(), 4);
    EXPECT_EQ(screen.row(), 3);
    EXPECT_EQ(screen.attribute(), 0x13);
    EXPECT_EQ(s.fill_char, 0);
    // The hardware cursor is in screen terms: 10 + 4 - 1 = 13 and 10 + 3 - 1 = 12.
    EXPECT_EQ(screen.hardware_col(), 13);
    EXPECT_EQ(screen.hardware_row(), 12);
}

TEST(ScreenSaveAreas, DirectedOutputShowsOnlyOnRestore) {
    Screen screen;
    screen.write("prompt");
    // The save must come before the output is directed: it puts "prompt" into the area, and the
    // composed text is added to that copy. The restore then shows both.
    screen.save(2);
    // With tracking off, the hardware cursor stays in column 7, just after "prompt", while the
    // composition moves its own cursor about.
    screen.set_tracking(false);
    screen.direct_to(2);
    const auto generation = screen.generation();
    screen.move_to(1, 3);
    screen.write("composed");
    screen.draw_box("0110050507");
    EXPECT_EQ(screen.dump_text(), "prompt\n" + std::string(24, '\n'));
    // Directed output leaves the display's generation as it was; the restore is what changes it.
    EXPECT_EQ(screen.generation(), generation);
    EXPECT_EQ(screen.hardware_col(), 7);
    screen.direct_to_display();
    screen.restore(2);
    screen.set_tracking(true);
    EXPECT_EQ(screen.row_text(1), "prompt");
    EXPECT_EQ(screen.row_text(3), "composed");
    EXPECT_EQ(screen.row_text(10), "╔═══╗");
    EXPECT_NE(screen.generation(), generation);
    // The state restored is the one saved, not the one left by the composition.
    EXPECT_EQ(screen.hardware_col(), 7);
    EXPECT_EQ(screen.hardware_row(), 1);
}

TEST(ScreenTracking, HardwareCursorFollowsOnlyWhileTracking) {
    Screen screen;
    screen.move_to(5, 5);
    EXPECT_EQ(screen.hardware_col(), 5);
    screen.set_tracking(false);
    screen.write("abc");
    screen.move_to(30, 20);
    EXPECT_EQ(screen.hardware_col(), 5);
    EXPECT_EQ(screen.hardware_row(), 5);
    // Turning tracking on brings the hardware cursor to the current position at once, without
    // waiting for the next move.
    screen.set_tracking(true);
    EXPECT_EQ(screen.hardware_col(), 30);
    EXPECT_EQ(screen.hardware_row(), 20);
}

TEST(ScreenRows, FortyThreeLinesAndBackLeaveNoStaleRows) {
    Screen screen;
    screen.set_rows(43);
    EXPECT_EQ(screen.window_height(), 43);
    screen.move_to(1, 40);
    screen.write("low");
    screen.set_colour(7, 1);
    // Each cell is two hex digits. A new colour applies to later output, so the cells already
    // there still show 07.
    EXPECT_EQ(screen.dump_attrs().substr(0, 4), "0707");
    // Going down to 25 rows must discard what rows 26-43 held, or "low" would show again in row
    // 40.
    screen.set_rows(25);
    screen.set_rows(43);
    EXPECT_EQ(screen.row_text(40), "");
    std::string text = screen.dump_text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 43);
    const std::string attrs = screen.dump_attrs();
    // A row is 80 cells of two digits and a line end, 161 characters.
    EXPECT_EQ(attrs.size(), 43u * 161u);
}

}  // namespace
}  // namespace tuvo
