// The file viewer on a real file and a scripted keyboard: the layout of the
// command form, the status line and the end of the file, page mode, the
// sideways view, tabs, the line-number jump, the search, the speed keys, the
// page table on a file larger than the buffer, End against reading every line,
// the key summary and the pop-up.
#include "command/viewer/viewer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "tests/command/host_file.h"
#include "tests/screen/quiet_backend.h"
#include "tests/support/golden.h"
#include "tests/support/run_tuvo.h"

namespace tuvo {
namespace {

using test::HostFile;
using test::QuietBackend;
using test::TempDir;

std::string numbered_lines(int count, std::string_view prefix = "line ") {
    std::string content;
    for (int i = 1; i <= count; ++i)
        content += std::string(prefix) + std::to_string(i) + "\r\n";
    return content;
}

class ViewerRig {
  public:
    explicit ViewerRig(int rows = 25) : screen(rows), keyboard(backend, screen) {}

    // Views content with the keys of a script; the viewer's outcome, or nothing when
    // the script ran out while the viewer waited (the screen then shows that moment).
    std::optional<ViewOutcome> view(const std::string& content, const std::string& keys,
                                    ViewerForm form = ViewerForm::command, int page_length = 0) {
        file_path = dir.write("VIEW.TXT", content);
        HostFile file(file_path);
        std::vector<ScriptKey> script;
        std::string error;
        EXPECT_TRUE(parse_key_script(keys, script, error)) << error;
        keyboard.set_script(script);
        ViewerIo io{screen, keyboard, backend, buffer};
        ViewRequest request{file};
        request.form = form;
        request.name = "C:\\VIEW    .TXT";
        request.page_length = page_length;
        request.facts = {content.size(), " 3-07-24", " 9:05"};
        std::optional<ViewOutcome> outcome;
        try {
            outcome = view_file(io, request, state);
        } catch (const ScriptEnded&) {
        }
        reads = file.reads;
        return outcome;
    }

    std::string row(int r) const { return screen.row_text(r); }
    std::uint8_t attr(int col, int r) const { return screen.cell(col, r).attr; }

    TempDir dir;
    QuietBackend backend;
    Screen screen;
    Keyboard keyboard;
    std::vector<unsigned char> buffer = std::vector<unsigned char>(61440);
    ViewerState state;
    std::filesystem::path file_path;
    int reads = 0;
};

constexpr std::uint8_t kReverse = 0x70;
constexpr std::uint8_t kBright = 0x0F;

TEST(Viewer, ThreeLinesScrollToTheEndOfFilePrompt) {
    ViewerRig rig;
    rig.screen.write("C}VIEW.TXT");
    rig.screen.newline();
    rig.screen.write("File: C:\\VIEW    .TXT");
    rig.screen.newline();
    EXPECT_FALSE(rig.view(numbered_lines(3), ""));
    // The screen moved up one line; the lines came in at the bottom of the text window
    // and scrolled it up.
    const auto& gone = rig.screen.scrolled_off();
    ASSERT_EQ(gone.size(), 3u);
    EXPECT_EQ(gone[0], "C}VIEW.TXT");
    EXPECT_EQ(gone[1], "File: C:\\VIEW    .TXT");
    EXPECT_EQ(rig.row(22), "line 1");
    EXPECT_EQ(rig.row(24), "line 3");
    const std::string status = " C:\\VIEW    .TXT    Line 3    F10 Help";
    EXPECT_EQ(rig.row(25), status + std::string(64 - status.size(), ' ') + "* End of File *");
    EXPECT_EQ(rig.attr(1, 25), kReverse);
    EXPECT_EQ(rig.attr(static_cast<int>(status.size()) + 1, 25), 0x07);
    EXPECT_EQ(rig.attr(65, 25), kReverse);
}

TEST(Viewer, EscErasesTheStatusLineAndCtrlCQuitsOnlyTheCommandForm) {
    ViewerRig rig;
    EXPECT_EQ(rig.view(numbered_lines(3), "{Esc}"), ViewOutcome::done);
    EXPECT_EQ(rig.row(25), "");
    EXPECT_EQ(rig.view(numbered_lines(3), "{Ctrl+C}"), ViewOutcome::quit);
    EXPECT_EQ(rig.view(numbered_lines(3), "{Ctrl+C}", ViewerForm::file_list), ViewOutcome::done);
    EXPECT_EQ(rig.view(numbered_lines(3), "{Ctrl+C}", ViewerForm::popup), ViewOutcome::done);
}

TEST(Viewer, PageModeStopsAfterEachPageAndKnowsTheEndAhead) {
    ViewerRig rig;
    rig.view(numbered_lines(24), "", ViewerForm::command, 24);
    EXPECT_EQ(rig.row(1), "line 1");
    EXPECT_EQ(rig.row(24), "line 24");
    EXPECT_NE(rig.row(25).find("Line 24"), std::string::npos);
    EXPECT_NE(rig.row(25).find("* End of File *"), std::string::npos);

    rig.view(numbered_lines(30), "", ViewerForm::command, 24);
    EXPECT_EQ(rig.row(25).find("* End of File *"), std::string::npos);
    // PgDn shows the next page from the top of a cleared window; Down adds a line.
    rig.view(numbered_lines(60), "{PgDn}{Down}", ViewerForm::command, 24);
    EXPECT_EQ(rig.row(1), "line 26");
    EXPECT_EQ(rig.row(24), "line 49");
    EXPECT_NE(rig.row(25).find("Line 49"), std::string::npos);
    // The last, short page of a file: the rest of the window is blank.
    rig.view(numbered_lines(30), "{PgDn}", ViewerForm::command, 24);
    EXPECT_EQ(rig.row(1), "line 25");
    EXPECT_EQ(rig.row(6), "line 30");
    EXPECT_EQ(rig.row(7), "");
    EXPECT_NE(rig.row(25).find("* End of File *"), std::string::npos);
}

TEST(Viewer, SidewaysViewOfALongLine) {
    std::string line;
    for (int i = 0; i < 200; ++i)
        line.push_back(static_cast<char>('A' + (i / 10) % 26));
    ViewerRig rig;
    rig.view(line + "\r\n", "", ViewerForm::file_list);
    EXPECT_EQ(rig.row(24), line.substr(0, 80));
    rig.view(line + "\r\n", "{Right}{Right}", ViewerForm::file_list);
    EXPECT_EQ(rig.row(1), line.substr(40, 80));
    rig.view(line + "\r\n", "{Right}{Ctrl+Right}", ViewerForm::file_list);
    EXPECT_EQ(rig.row(1), line.substr(80, 80)) << "columns 81-160; the last 40 are never shown";
    rig.view(line + "\r\n", "{Ctrl+Right}{Right}{Right}{Left}{Ctrl+Left}", ViewerForm::file_list);
    EXPECT_EQ(rig.row(1), line.substr(0, 80));
}

TEST(Viewer, TabsExpandToTheStops) {
    ViewerRig rig;
    rig.view("\tone\r\n1234567\ttwo\r\n", "", ViewerForm::file_list);
    EXPECT_EQ(rig.row(23), "        one");
    EXPECT_EQ(rig.row(24), "1234567 two");
}

TEST(Viewer, LineNumberJumpShowsThePageWithTheLineBright) {
    ViewerRig rig;
    rig.view(numbered_lines(100), "N50{Enter}", ViewerForm::file_list, 24);
    EXPECT_EQ(rig.row(1), "line 49");
    EXPECT_EQ(rig.row(24), "line 72");
    EXPECT_EQ(rig.attr(1, 2), kBright);
    EXPECT_EQ(rig.attr(1, 3), 0x07);
    EXPECT_NE(rig.row(25).find("Line 72"), std::string::npos);
    // 0 does nothing; a line beyond the end shows the last page.
    rig.view(numbered_lines(100), "N0{Enter}", ViewerForm::file_list, 24);
    EXPECT_NE(rig.row(25).find("Line 24 "), std::string::npos);
    rig.view(numbered_lines(100), "n5000{Enter}", ViewerForm::file_list, 24);
    EXPECT_EQ(rig.row(1), "line 97");
    EXPECT_NE(rig.row(25).find("* End of File *"), std::string::npos);
}

TEST(Viewer, SearchWithAnyCharacterIsCaseSensitive) {
    std::string content = numbered_lines(30);
    content += "ABC upper\r\n" + numbered_lines(20, "more ") + "xaxcx found\r\n" +
               numbered_lines(40, "rest ");
    ViewerRig rig;
    rig.view(content, "Ta?c{Enter}", ViewerForm::file_list, 24);
    EXPECT_EQ(rig.row(1), "more 18") << "the page holding line 52";
    EXPECT_EQ(rig.row(4), "xaxcx found");
    EXPECT_EQ(rig.attr(1, 4), kBright);
    EXPECT_EQ(rig.state.search_text, "a?c");
    // An empty answer repeats the text; Esc cancels; no match shows the last page.
    rig.view(content, "T{Enter}", ViewerForm::file_list, 24);
    EXPECT_EQ(rig.row(4), "xaxcx found");
    rig.view(content, "T{Esc}", ViewerForm::file_list, 24);
    EXPECT_EQ(rig.row(1), "line 1");
    rig.view(content, "Tzzz{Enter}", ViewerForm::file_list, 24);
    EXPECT_NE(rig.row(25).find("* End of File *"), std::string::npos);
}

TEST(Viewer, SpeedKeys) {
    EXPECT_EQ(adjusted_speed(1, 'F'), 1);
    EXPECT_EQ(adjusted_speed(adjusted_speed(1, 'F').value(), 'f'), 1);
    EXPECT_EQ(adjusted_speed(1, 'S'), 501);
    EXPECT_EQ(adjusted_speed(501, 'F'), 1);
    EXPECT_EQ(adjusted_speed(500, 'F'), 0);
    EXPECT_EQ(adjusted_speed(9001, 'h'), 1);
    EXPECT_EQ(adjusted_speed(1, 'L'), 3001);
    EXPECT_EQ(adjusted_speed(1, 'x'), std::nullopt);
    // Ten microseconds a step; on a terminal 5 ms more a line: about 200 lines a second
    // at the start speed, 100 at 501, under 30 at the slow 3,001.
    struct Delay {
        int speed;
        std::int64_t headless, terminal;
    };
    const Delay delays[] = {{-500, 0, 5000},    {0, 0, 5000},         {1, 10, 5010},
                            {501, 5010, 10010}, {3001, 30010, 35010}, {9001, 90010, 95010}};
    for (const auto& [speed, headless, terminal] : delays) {
        EXPECT_EQ(line_delay_microseconds(speed, false), headless) << speed;
        EXPECT_EQ(line_delay_microseconds(speed, true), terminal) << speed;
    }

    // Keys typed while scrolling: S and F change the speed and scrolling goes on;
    // any other key stops it at the prompt.
    ViewerRig rig;
    rig.view(numbered_lines(2000), "{~S}{~S}{~F}{~x}");
    EXPECT_EQ(rig.state.speed, 501);
    EXPECT_EQ(rig.row(25).find("* End of File *"), std::string::npos);
    EXPECT_EQ(rig.row(24), "line 1") << "stopped after the first line";
}

TEST(Viewer, LargeFilesAreNeverReadAgainFromTheStart) {
    // 120,000 lines of 10 bytes: far more than the buffer holds.
    ViewerRig rig;
    std::string content;
    for (int i = 1; i <= 120000; ++i) {
        std::string number = std::to_string(i);
        content += std::string(8 - number.size(), '0') + number + "\r\n";
    }
    rig.view(content, "{End}", ViewerForm::file_list);
    EXPECT_EQ(rig.row(1), "00119977");
    EXPECT_EQ(rig.row(24), "00120000");
    const int reads_at_end = rig.reads;
    rig.view(content, "{End}{PgUp}{PgUp}{Home}{PgDn}", ViewerForm::file_list);
    EXPECT_EQ(rig.row(1), "00000025");
    EXPECT_LE(rig.reads, reads_at_end + 4) << "each step reads one block at most";
    // A small file is read once, however it is paged.
    rig.view(numbered_lines(200), "{End}{PgUp}{Home}{End}{Home}", ViewerForm::file_list);
    EXPECT_EQ(rig.reads, 1);
}

// The offset just after the first count lines of a text.
std::size_t after_lines(const std::string& text, int count) {
    std::size_t at = 0;
    for (int line = 0; line < count; ++line)
        at = text.find('\n', at) + 1;
    return at;
}

// Texts of every kind of line end, over many pages: what End and PgUp show after
// passing over the pages unseen must be what they show after every line was read.
std::vector<std::pair<std::string, std::string>> texts_of_every_line_end() {
    std::string lf, crlf, mixed, long_lines, dense;
    // A carriage return alone, at the end of a line, and before a line feed; a NUL; a tab.
    const std::array<std::string, 3> mixed_ends = {"\rx\n", "\r\r\n", std::string("\0\t.\n", 4)};
    for (int i = 0; i < 2000; ++i) {
        const std::string text = "line " + std::to_string(i) + std::string(i % 70, '.');
        lf += text + "\n";
        crlf += text + "\r\n";
        mixed += text + mixed_ends[static_cast<std::size_t>(i % 3)];
        long_lines += std::string(static_cast<std::size_t>((i * 97) % 1200),
                                  static_cast<char>('a' + i % 26)) +
                      "\n";
        // Runs of empty lines: blocks that hold many line ends.
        dense += (i % 50 < 40 ? "" : text) + "\n";
    }
    // A Ctrl-Z ends the file, in the middle of a line or just after a line feed, and
    // the lines after it, which would end pages elsewhere, are not shown.
    const auto cut = [&](std::size_t at) { return lf.substr(0, at) + "\x1A" + long_lines; };
    return {
        {"line feeds, the last line without one", lf + "last"},
        {"carriage returns and line feeds", crlf},
        {"carriage returns alone, NUL and tabs", mixed},
        {"long lines", long_lines + "the end"},
        {"runs of empty lines", dense},
        {"a Ctrl-Z in a line", cut(70001)},
        {"a Ctrl-Z in another line", cut(30333)},
        {"a Ctrl-Z after a line feed", cut(lf.find('\n', 50000) + 1)},
        {"a Ctrl-Z that begins a page", cut(after_lines(lf, 24 * 60))},
        {"a last page that is full", numbered_lines(24 * 200)},
    };
}

TEST(Viewer, EndAndPageUpShowWhatReadingEveryLineShows) {
    // The jump goes to the first line of page 61, which a Ctrl-Z may begin.
    const std::vector<std::string> keys = {"{End}", "{End}{PgUp}", "{End}{PgUp}{PgUp}{PgUp}",
                                           "{End}{PgUp}{PgDn}{Down}", "N1441{Enter}"};
    for (const auto& [name, content] : texts_of_every_line_end()) {
        // 61,440 bytes as in the program, and a small odd size that puts a block's
        // end in every kind of place.
        for (const std::size_t buffer_size : {std::size_t{61440}, std::size_t{1000}}) {
            for (const std::string& key : keys) {
                // Scrolling reads every line and records every page as it goes.
                ViewerRig every_line;
                every_line.buffer.resize(buffer_size);
                every_line.state.speed = 0;
                every_line.view(content, key);
                // In page mode End passes over the pages that were never shown.
                ViewerRig passed_over;
                passed_over.buffer.resize(buffer_size);
                passed_over.view(content, key, ViewerForm::command, 24);
                EXPECT_EQ(passed_over.screen.dump_text(), every_line.screen.dump_text())
                    << name << ", buffer " << buffer_size << ", keys " << key;
            }
        }
    }
}

TEST(Viewer, AddressOfTheCurrentPage) {
    ViewerRig rig;
    rig.view(numbered_lines(60), "{PgDn}A", ViewerForm::file_list, 24);
    // Lines 1-9 take 8 bytes, lines 10-24 9 bytes: page 2 starts at 72 + 135.
    EXPECT_EQ(rig.row(24), " First line's /EF file address = 207");
    EXPECT_EQ(rig.attr(2, 24), kReverse);
}

TEST(Viewer, KeySummary) {
    ViewerRig rig;
    rig.view(numbered_lines(30), "{F10}", ViewerForm::file_list);
    test::expect_screen_matches_golden(rig.screen.dump_text(), "viewer_key_summary");
    EXPECT_EQ(rig.attr(64, 2), 0x47) << "the menu colour pair";
    // Any key puts the viewer back as it was.
    rig.view(numbered_lines(30), "{F10}x", ViewerForm::file_list);
    EXPECT_EQ(rig.row(1), "line 1");
    EXPECT_NE(rig.row(25).find("Line 24"), std::string::npos);
}

TEST(Viewer, PopupShowsATitleOnAClearedScreen) {
    ViewerRig rig;
    rig.screen.write("under the pop-up");
    rig.view(numbered_lines(3), "", ViewerForm::popup);
    EXPECT_EQ(rig.row(1), "line 1");
    EXPECT_EQ(rig.row(3), "line 3");
    EXPECT_EQ(rig.row(4), "");
}

}  // namespace
}  // namespace tuvo
