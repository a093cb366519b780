// What the painter sends: only the cells that differ from what the terminal
// shows, one cursor move for each run of them, erases for blank ends of rows
// and of the screen, and double-width characters drawn once.
#include "screen/terminal_painter.h"

#include "platform/tty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tuvo {
namespace {

constexpr int kRows = 25;

class Grid {
  public:
    Grid() : cells_(static_cast<std::size_t>(TerminalPainter::kColumns * kRows)) {}

    Grid& put(int col, int row, std::u32string_view text, std::uint8_t attr = 0x07) {
        for (char32_t ch : text) {
            Cell& cell = at(col++, row);
            cell.ch = ch;
            cell.attr = attr;
        }
        return *this;
    }
    Grid& fill_row(int row, char32_t ch, std::uint8_t attr) {
        for (int col = 1; col <= TerminalPainter::kColumns; ++col)
            put(col, row, std::u32string(1, ch), attr);
        return *this;
    }
    Cell& at(int col, int row) {
        return cells_[static_cast<std::size_t>((row - 1) * TerminalPainter::kColumns + col - 1)];
    }
    std::span<const Cell> cells() const { return cells_; }

  private:
    std::vector<Cell> cells_;
};

std::string paint(TerminalPainter& painter, const Grid& grid) {
    std::string out;
    painter.paint(out, grid.cells(), kRows);
    return out;
}

TEST(TerminalPainter, SendsOnlyTheCellsThatDiffer) {
    TerminalPainter painter(ColourMode::sixteen, true);
    std::string out;
    painter.clear(out);
    EXPECT_EQ(out, "\x1b[m\x1b[H\x1b[2J");
    Grid grid;
    grid.put(1, 1, U"AB", 0x1F);
    EXPECT_EQ(paint(painter, grid), "\x1b[97;44mAB");
    EXPECT_EQ(paint(painter, grid), "");
    grid.put(40, 10, U"X", 0x1F);
    EXPECT_EQ(paint(painter, grid), "\x1b[10;40HX");
    // Two changes a few cells apart are one run; far apart, two.
    grid.put(10, 12, U"a", 0x1F).put(13, 12, U"b", 0x1F);
    EXPECT_EQ(paint(painter, grid), "\x1b[12;10Ha\x1b[m  \x1b[97;44mb");
    grid.put(1, 14, U"c", 0x1F).put(60, 14, U"d", 0x1F);
    EXPECT_EQ(paint(painter, grid), "\x1b[2B\rc\x1b[60Gd");
    // Relative moves where they are shorter: up a row and back a column.
    grid.put(60, 13, U"e", 0x1F);
    EXPECT_EQ(paint(painter, grid), "\x1b[A\be");
    grid.put(70, 20, U"f", 0x1F);
    EXPECT_EQ(paint(painter, grid), "\x1b[20;70Hf");
}

TEST(TerminalPainter, BlankEndsAreErased) {
    TerminalPainter painter(ColourMode::sixteen, true);
    std::string out;
    painter.clear(out);
    Grid grid;
    for (int row = 1; row <= kRows; ++row)
        grid.fill_row(row, U'x', 0x07);
    paint(painter, grid);
    // The end of a row: ESC [ K; blanks within a row: ESC [ n X; the end of the
    // screen: ESC [ J, in the background's colour.
    Grid next;
    next.fill_row(1, U'x', 0x07).put(5, 1, U"          ", 0x07);
    next.put(1, 2, U"TEXT", 0x1F);
    for (int col = 5; col <= TerminalPainter::kColumns; ++col)
        next.put(col, 2, U" ", 0x1F);
    EXPECT_EQ(paint(painter, next),
              "\x1b[1;5H\x1b[10X\x1b[B\r\x1b[97;44mTEXT\x1b[K\x1b[B\r\x1b[m\x1b[J");
    EXPECT_EQ(paint(painter, next), "");
}

TEST(TerminalPainter, WithoutColourErasesTheBlanksAreWritten) {
    // The terminal erases in its own background, which is not CGA's black: the
    // clear leaves every cell to be painted, and blank ends are written as blanks.
    TerminalPainter painter(ColourMode::palette256, false);
    std::string out;
    painter.clear(out);
    EXPECT_EQ(out, "\x1b[m\x1b[H\x1b[2J");
    Grid grid;
    std::string painted = paint(painter, grid);
    EXPECT_EQ(painted.rfind("\x1b[38;5;248;48;5;16m", 0), 0u) << painted.substr(0, 40);
    EXPECT_EQ(painted.find("\x1b[K"), std::string::npos);
    EXPECT_EQ(painted.find("\x1b[J"), std::string::npos);
    // The look, the blanks, and a carriage return and a line down for each row after the first.
    EXPECT_EQ(painted.size(), 19u + 80u * kRows + 24u * 4u);
    // Where it erases in the current background, the clear shows CGA's black already.
    TerminalPainter erasing(ColourMode::direct, true);
    out.clear();
    erasing.clear(out);
    EXPECT_EQ(out, "\x1b[0;38;2;170;170;170;48;2;0;0;0m\x1b[H\x1b[2J");
    EXPECT_EQ(paint(erasing, grid), "");
}

TEST(TerminalPainter, ReverseVideoBlanksAreWrittenNeverErased) {
    TerminalPainter painter(ColourMode::monochrome, true);
    std::string out;
    painter.clear(out);
    Grid grid;
    grid.fill_row(kRows, U' ', 0x70);
    EXPECT_EQ(paint(painter, grid), "\x1b[24B\x1b[7m" + std::string(80, ' '));
}

TEST(TerminalPainter, ADoubleWidthCharacterIsDrawnOnce) {
    ASSERT_TRUE(platform::use_utf8_character_set());
    TerminalPainter painter(ColourMode::sixteen, true);
    std::string out;
    painter.clear(out);
    Grid grid;
    grid.put(3, 1, U"\u4e2d ok");
    grid.at(3, 1).wide = true;
    grid.at(4, 1).wide_tail = true;
    EXPECT_EQ(paint(painter, grid), "\x1b[3G\u4e2dok");
    // A change of the right half alone draws the character again from its left half.
    grid.at(4, 1).attr = 0x1F;
    EXPECT_EQ(paint(painter, grid), "\x1b[3G\u4e2d");
}

TEST(TerminalPainter, AMessageLeavesEveryCellToBePaintedAgain) {
    TerminalPainter painter(ColourMode::sixteen, true);
    std::string out;
    painter.clear(out);
    Grid grid;
    grid.put(1, 1, U"A");
    paint(painter, grid);
    out.clear();
    painter.show_lines(out, {"Please", "enlarge"});
    EXPECT_EQ(out, "\x1b[H\x1b[2J\x1b[HPlease\x1b[B\renlarge");
    std::string again = paint(painter, grid);
    EXPECT_EQ(again.rfind("\x1b[HA", 0), 0u) << again;
}

}  // namespace
}  // namespace tuvo
