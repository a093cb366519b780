// The child's terminal: the plain-text path must leave exactly what libvterm
// leaves (cells, attributes, transcript, cursor, bells), also when libvterm takes
// over in the middle of a stream with a wrap pending; keys need no child.
#include "command/shell/child_terminal.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tuvo {
namespace {

struct Replay {
    std::string text;
    std::string attrs;
    std::vector<std::string> transcript;
    int row = 0;
    int col = 0;
    std::uint64_t bells = 0;

    friend bool operator==(const Replay&, const Replay&) = default;
};

// A screen with coloured rows and code page 437 glyphs, the cursor at (col, row).
Screen prepared_screen(int col, int row) {
    Screen screen(25);
    for (int r = 1; r <= 25; ++r) {
        screen.set_colour(r % 16, (r / 3) % 8);
        screen.move_to(1, r);
        screen.write("row " + std::to_string(r) + " \x01\xC9\xCD\xBB\xB0");
    }
    screen.set_colour(7, 1);
    screen.move_to(col, row);
    return screen;
}

// Feeds bytes in pieces of varying size; through_emulator first hands the
// terminal to libvterm with a sequence that changes nothing.
Replay replay(const std::string& bytes, bool through_emulator, int col, int row) {
    Screen screen = prepared_screen(col, row);
    ChildTerminal terminal(screen);
    if (through_emulator) terminal.feed(std::string_view("\x1b[m"));
    std::mt19937 pieces(7);
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t length = std::min<std::size_t>(1 + pieces() % 40, bytes.size() - at);
        terminal.feed(std::string_view(bytes).substr(at, length));
        at += length;
    }
    terminal.update_screen();
    return {screen.dump_text(),
            screen.dump_attrs(),
            {screen.scrolled_off().begin(), screen.scrolled_off().end()},
            screen.row(),
            screen.col(),
            screen.bells()};
}

std::string random_stream(unsigned seed, bool with_escapes) {
    std::mt19937 random(seed);
    const std::string controls = "\r\n\t\b\a\v\f";
    const std::vector<std::string> escapes = {"\x1b[1m", "\x1b[0m", "\x1b[33;44m", "\x1b[K"};
    std::string out;
    while (out.size() < 4000) {
        auto pick = random() % 100;
        if (pick < 80) {
            out += static_cast<char>(' ' + random() % 95);
        } else if (pick < 83) {
            out += std::string(80 - random() % 3, 'w');  // lines that fill the row
        } else if (pick < 99 || !with_escapes) {
            out += controls[random() % controls.size()];
        } else {
            out += escapes[random() % escapes.size()];
        }
    }
    return out;
}

TEST(ChildTerminal, PlainTextPathMatchesTheEmulator) {
    const std::string full_row(80, 'x');
    std::string many_lines;
    for (int n = 0; n < 60; ++n)
        many_lines +=
            std::string(static_cast<std::size_t>(n * 7 % 130), static_cast<char>('a' + n % 26)) +
            "\r\n";
    const std::vector<std::string> streams = {
        "hello\r\nworld\r\n",
        full_row + "\r\nx",
        full_row + "\ny",  // a line feed on the last row keeps the wrap pending
        full_row + "\bZ",  // backspace cancels the pending wrap
        full_row + "\tQ",  // a tab in the last column goes nowhere
        "a\tbc\tdefghijk\tl" + std::string(70, '-') + "\tm",
        std::string(200, 'L') + "\r\n",  // a long line wraps
        "stair\ncase\nwithout\ncarriage\rreturns\n",
        "ding\a\a",
        many_lines,
        full_row + "\x1b[31mR",  // the emulator takes over with a wrap pending
    };
    const std::vector<std::pair<int, int>> cursors = {{1, 1}, {5, 3}, {1, 25}, {80, 25}, {80, 24}};
    for (const auto& [col, row] : cursors) {
        for (std::size_t i = 0; i < streams.size(); ++i) {
            EXPECT_EQ(replay(streams[i], false, col, row), replay(streams[i], true, col, row))
                << "stream " << i << " from " << col << "," << row;
        }
        for (unsigned seed = 1; seed <= 12; ++seed) {
            std::string stream = random_stream(seed, seed % 3 == 0);
            EXPECT_EQ(replay(stream, false, col, row), replay(stream, true, col, row))
                << "seed " << seed << " from " << col << "," << row;
        }
    }
}

TEST(ChildTerminal, PlainTextKeepsTheScreenBesideIt) {
    Screen screen = prepared_screen(5, 3);
    std::string before = screen.dump_attrs();
    ChildTerminal terminal(screen);
    terminal.feed(std::string_view("ok\r\n"));
    terminal.update_screen();
    EXPECT_EQ(screen.row_text(3), "row ok\u263A\u2554\u2550\u2557\u2591");
    EXPECT_EQ(screen.dump_attrs().substr(0, 160), before.substr(0, 160));  // rows 1 and 2
    EXPECT_EQ(screen.cell(5, 3).attr, 0x17);
    EXPECT_EQ(screen.row(), 4);
}

// Wide characters take two cells and show once in the text; combining marks stay
// with their character, also in the rows that scroll off into the transcript.
TEST(ChildTerminal, WideCharactersAndCombiningMarksAreKept) {
    Screen screen(25);
    ChildTerminal terminal(screen);
    const std::string line = "\xe4\xb8\xad\xe6\x96\x87 e\xcc\x81 \xf0\x9f\x98\x80!";  // 中文 é 😀!
    terminal.feed(std::string_view(line + "\r\n"));
    terminal.update_screen();
    EXPECT_EQ(screen.row_text(1), line);
    EXPECT_EQ(screen.cell(1, 1).ch, U'\u4e2d');
    EXPECT_TRUE(screen.cell(2, 1).wide_tail);
    EXPECT_EQ(screen.cell(3, 1).ch, U'\u6587');
    EXPECT_EQ(screen.cell(6, 1).ch, U'e');
    EXPECT_EQ(screen.cell(6, 1).marks[0], U'\u0301');
    EXPECT_EQ(screen.cell(10, 1).ch, U'!');
    EXPECT_EQ(screen.row(), 2);
    EXPECT_EQ(screen.col(), 1);

    // TUVO's own text written over half of a wide character breaks it up.
    screen.move_to(2, 1);
    screen.write("x");
    screen.move_to(1, 2);
    screen.write("y");
    EXPECT_EQ(screen.row_text(1), "\xe4\xb8\xadx\xe6\x96\x87 e\xcc\x81 \xf0\x9f\x98\x80!");

    ChildTerminal scrolling(screen);
    std::string rows;
    for (int n = 0; n < 30; ++n)
        rows += "\xe4\xb8\xad" + std::to_string(n) + "\r\n";
    scrolling.feed(std::string_view(rows));
    scrolling.update_screen();
    ASSERT_FALSE(screen.scrolled_off().empty());
    EXPECT_EQ(screen.scrolled_off().back(),
              "\xe4\xb8\xad"
              "5");
    EXPECT_EQ(screen.row_text(24),
              "\xe4\xb8\xad"
              "29");
}

// What the user types reaches a program in TUVO's screen as xterm sends that key:
// rxvt-unicode's Shift+F3 to Shift+F10 become xterm's.
TEST(ChildTerminal, TypedKeysReachTheChildInXtermsForms) {
    struct Case {
        const char* typed;
        const char* sent;
    };
    const Case cases[] = {
        {"\x1b[25~", "\x1b[1;2R"},  {"\x1b[26~", "\x1b[1;2S"},  {"\x1b[28~", "\x1b[15;2~"},
        {"\x1b[29~", "\x1b[17;2~"}, {"\x1b[31~", "\x1b[18;2~"}, {"\x1b[32~", "\x1b[19;2~"},
        {"\x1b[33~", "\x1b[20;2~"}, {"\x1b[34~", "\x1b[21;2~"}, {"\x1b[21;2~", "\x1b[21;2~"},
    };
    for (const Case& c : cases) {
        Screen screen(25);
        ChildTerminal terminal(screen);
        terminal.type(std::string_view(c.typed));
        EXPECT_EQ(terminal.pending_input(), c.sent) << testing::PrintToString(c.typed);
    }
}

}  // namespace
}  // namespace tuvo
