// Printing to a printer file: pages with and without a heading, the heading
// line with its page number, the margin, form feeds, the starting line and its
// answer 0 across the files of one command, and a start beyond the end.
#include "command/viewer/printer_output.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/command/host_file.h"
#include "tests/screen/quiet_backend.h"
#include "tests/support/fixtures.h"
#include "tests/support/run_tuvo.h"

namespace tuvo {
namespace {

using test::HostFile;
using test::pages_of;
using test::QuietBackend;
using test::TempDir;

// Numbering starts at 1 in each call, so several files printed by one command repeat the same line
// texts and the tests tell them apart by line counts.
std::string numbered_lines(int count) {
    std::string content;
    for (int i = 1; i <= count; ++i)
        content += "line " + std::to_string(i) + "\r\n";
    return content;
}

// Prints to a real file through a scripted keyboard and a screen in memory. The screen and
// keyboard live as long as the rig, so the questions asked can be read from the screen after
// print() returns.
class PrintRig {
  public:
    // Members are built in the order they are declared, so `backend` and `screen` must stay above
    // `keyboard`, which is given both.
    PrintRig() : keyboard(backend, screen) {}

    // Prints each content as one file of a command, answering with the keys.
    std::vector<PrintOutcome> print(const std::vector<std::string>& contents,
                                    const std::string& keys, int page_length,
                                    bool form_feed = false, int margin = 1) {
        std::vector<ScriptKey> script;
        std::string error;
        EXPECT_TRUE(parse_key_script(keys, script, error)) << error;
        keyboard.set_script(script);
        auto printer = platform::Printer::open(
            {platform::PrinterDestination::Kind::file, (dir.path() / "PRINTER").string()});
        EXPECT_TRUE(printer.ok());
        PrintIo io{screen, keyboard, *printer, buffer};
        // One state serves all files of a call, as in one command: it carries the answer 0 and the
        // end of headings from one file to the next. Moving it into the loop would make every file
        // ask again.
        PrintCommandState state;
        std::vector<PrintOutcome> outcomes;
        for (std::size_t i = 0; i < contents.size(); ++i) {
            HostFile file(dir.write("F" + std::to_string(i) + ".TXT", contents[i]));
            PrintRequest request(file);
            // The name part is padded to eight characters, here two plus six blanks.
            request.name = "C:\\F" + std::to_string(i) + "      .TXT";
            request.page_length = page_length;
            request.form_feed = form_feed;
            request.margin = margin;
            outcomes.push_back(print_file(io, request, state));
        }
        // The printer is closed before print() returns, so printed() reads finished output.
        EXPECT_EQ(printer->close(), platform::DosStatus::ok);
        return outcomes;
    }
    std::string printed() const { return dir.read("PRINTER"); }

    TempDir dir;
    QuietBackend backend;
    Screen screen;
    Keyboard keyboard;
    // Written with `=` because a member initializer cannot use parentheses directly, and braces
    // would mean a list holding the one value 61440.
    std::vector<unsigned char> buffer = std::vector<unsigned char>(61440);
};

TEST(Printing, PagesWithAHeadingHold57TextLinesAt60) {
    PrintRig rig;
    rig.print({numbered_lines(130)}, "{Enter}Monthly report{Enter}", 60);
    const auto pages = pages_of(rig.printed());
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].size(), 59u);
    EXPECT_EQ(pages[0][0], "Monthly report" + std::string(50, ' ') + "Page 1");
    EXPECT_EQ(pages[0][1], "");
    EXPECT_EQ(pages[0][2], "line 1");
    EXPECT_EQ(pages[0][58], "line 57");
    EXPECT_EQ(pages[1][0].substr(64), "Page 2");
    EXPECT_EQ(pages[1][2], "line 58");
    EXPECT_EQ(pages[2].size(), 2u + 16u);
    EXPECT_EQ(rig.screen.row_text(1), "Starting line number:");
    EXPECT_EQ(rig.screen.row_text(2), "Heading: Monthly report");
}

// Without a heading all 60 lines of a page hold text: 130 lines give 60, 60 and 10. The form feed
// after the last line opens a fourth, empty page in the split.
TEST(Printing, PagesWithoutAHeadingHoldThePageLength) {
    PrintRig rig;
    rig.print({numbered_lines(130)}, "{Enter}{Enter}", 60, true);
    const auto pages = pages_of(rig.printed());
    ASSERT_EQ(pages.size(), 4u) << "the last form feed comes from /FF";
    EXPECT_EQ(pages[0].size(), 60u);
    EXPECT_EQ(pages[0][0], "line 1");
    EXPECT_EQ(pages[1][0], "line 61");
    EXPECT_EQ(pages[2].size(), 10u);
    EXPECT_TRUE(pages[3].empty());
}

TEST(Printing, MarginAndStartingLine) {
    PrintRig rig;
    rig.print({numbered_lines(10) + "a\tb\r\n"}, "8{Enter}Head{Enter}", 60, false, 5);
    const auto pages = pages_of(rig.printed());
    ASSERT_EQ(pages.size(), 1u);
    // Margin 5 means text starts in column 5, after four blanks. These and "Head" take 8
    // characters, the filling takes 60, so the page number moves right with the margin, from
    // offset 64 to 68.
    EXPECT_EQ(pages[0][0], "    Head" + std::string(63 + 5 - 8, ' ') + "Page 1");
    EXPECT_EQ(pages[0][2], "    line 8");
    EXPECT_EQ(pages[0][5], "    a       b");
}

// The 3 + 4 + 5 lines fit on one page of 24, so any heading or form feed between the files would
// change the counts.
TEST(Printing, AnswerZeroIsNotAskedAgainAndAnEmptyHeadingEndsHeadings) {
    PrintRig rig;
    rig.print({numbered_lines(3), numbered_lines(4), numbered_lines(5)}, "0{Enter}{Enter}", 24);
    EXPECT_EQ(rig.screen.row_text(1), "Starting line number: 0");
    EXPECT_EQ(rig.screen.row_text(2), "Heading:");
    EXPECT_EQ(rig.screen.row_text(3), "") << "the other two files ask nothing";
    const auto pages = pages_of(rig.printed());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].size(), 12u) << "every line of the three files, no headings";
}

TEST(Printing, StartBeyondTheEndAndEsc) {
    PrintRig rig;
    const auto outcomes =
        rig.print({numbered_lines(7), numbered_lines(2)}, "20{Enter}{Enter}{Esc}", 60);
    EXPECT_EQ(rig.screen.row_text(3), "7 lines in C:\\F0      .TXT");
    EXPECT_EQ(outcomes[0].end, PrintOutcome::End::done);
    EXPECT_EQ(outcomes[1].end, PrintOutcome::End::quit);
    EXPECT_EQ(rig.printed(), "");
}

// With page length 0 the empty script is enough, since no question waits for a key. The 200
// characters are cut to 160, and the only form feed is the one asked for at the end.
TEST(Printing, WithoutPageLengthEveryLineAndNoQuestions) {
    PrintRig rig;
    rig.print({std::string(200, 'x') + "\r\n" + numbered_lines(2)}, "", 0, true);
    EXPECT_EQ(rig.printed(), std::string(160, 'x') + "\r\nline 1\r\nline 2\r\n\f");
    EXPECT_EQ(rig.screen.row_text(1), "");
}

}  // namespace
}  // namespace tuvo
