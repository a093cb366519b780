// The progress line: its text; in a real terminal its appearance once a copy
// has run half a second and during a search over the tree, its word while
// Ctrl+S holds the copy, and the screen after the work, cell for cell the
// screen of a run without the line; its absence from headless dumps and pipe
// runs.
//
// The copy is slowed by the test interface's --slow-checks, or held by Ctrl+S:
// typed with the command behind an "x" (which the check before the file
// drops), Ctrl+S holds the copy at its first look at the keyboard, after one
// transfer.
#include "screen/progress_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_tuvo.h"
#include "tests/support/tmux.h"

namespace tuvo {
namespace {

TEST(ProgressLine, TextTellsWhatHowFarHowFastAndHowLong) {
    ProgressView copy;
    copy.verb = "Copy";
    copy.name = "BIG     .DAT";
    copy.bytes = true;
    copy.done = 15ULL << 20;
    copy.total = 190ULL << 20;
    copy.rate = 11.3 * (1 << 20);
    copy.seconds_left = 16;
    copy.file = 3;
    copy.files = 12;
    ProgressView paused = copy;
    paused.paused = true;
    ProgressView no_total = copy;
    no_total.total.reset();
    no_total.seconds_left.reset();
    no_total.file = 0;
    ProgressView pass;
    pass.verb = "Delete";
    pass.name = "OLD     .TXT";
    pass.file = 7;
    pass.files = 10000;
    ProgressView long_line = copy;
    long_line.done = 9000ULL << 30;
    long_line.total = 9999ULL << 30;
    long_line.rate = 999.9 * (1 << 20);
    long_line.seconds_left = 359999;
    long_line.file = 123456;
    long_line.files = 999999;
    ProgressView scan;
    scan.verb = "Scan";
    scan.name = "\\SRC\\LIB";
    scan.unit = "directory";
    scan.file = 14;
    ProgressView duplicates = scan;
    duplicates.verb = "Duplicates in";
    duplicates.files = 50;
    ProgressView empty = copy;
    empty.total = 0;
    empty.done = 0;
    struct Case {
        const ProgressView& view;
        std::string text;
    };
    const std::vector<Case> cases = {
        {copy, " Copy BIG.DAT  15 MB of 190 MB  7%  11.3 MB/s  0:16 left  file 3 of 12"},
        {paused, " Copy BIG.DAT  15 MB of 190 MB  7%  paused, press a key  file 3 of 12"},
        {no_total, " Copy BIG.DAT  15 MB  11.3 MB/s"},
        {pass, " Delete OLD.TXT  file 7 of 10000"},
        {scan, " Scan \\SRC\\LIB  directory 14"},
        {duplicates, " Duplicates in \\SRC\\LIB  directory 14 of 50"},
        {long_line,
         std::string(" Copy BIG.DAT 9,000 GB of 9,999 GB 90% 999.9 MB/s 99:59:59 left file 123456 "
                     "of 999999")
             .substr(0, 80)},
        {empty, " Copy BIG.DAT  0 bytes of 0 bytes  100%  11.3 MB/s  0:16 left  file 3 of 12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(progress_text(c.view), c.text);
        EXPECT_LE(progress_text(c.view).size(), 80U);
    }
}

using namespace std::chrono_literals;
using test::TempDir;
using test::TmuxSession;

constexpr auto kWait = 30s;
constexpr std::size_t kMB = 1024 * 1024;

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// TUVO at its prompt in a tmux pane with drive C: on `c`, started with `options`.
class TuvoInPane {
  public:
    TuvoInPane(const TempDir& c, const std::string& options)
        : session_("cd " + quoted(c.path().string()) + " && " + quoted(TUVO_BINARY) +
                       " --drive C=" + quoted(c.path().string()) + " " + options + "; echo EXIT=$?",
                   test::TmuxOptions{80, 25, {"TERM=xterm"}, {}}) {}

    bool started() { return session_.started() && session_.wait_for_text("Alt-F10", kWait); }
    TmuxSession& session() { return session_; }
    std::string last_row() const { return session_.capture_rows().back(); }
    bool last_row_holds(const std::string& text) const {
        return test::wait_until([&] { return last_row().find(text) != std::string::npos; }, kWait);
    }
    // Waits for the copy to end: the prompt after its report line.
    bool copied(const TempDir& c, std::uint64_t size) const {
        return test::wait_until(
            [&] {
                std::error_code ec;
                const auto rows = session_.capture_rows();
                return std::filesystem::file_size(c.path() / "OUT" / "BIG.DAT", ec) == size &&
                       rows.size() > 4 && rows[4] == "C}";
            },
            kWait);
    }

  private:
    TmuxSession session_;
};

#define SKIP_WITHOUT_TMUX() \
    if (!test::tmux_installed()) GTEST_SKIP() << "tmux is not installed"

// A directory with OUT\ and a BIG.DAT of `size` bytes.
void big_file(const TempDir& c, std::size_t size) {
    c.write("BIG.DAT", std::string(size, 'x'));
    std::filesystem::create_directory(c.path() / "OUT");
}

// The screen a copy of BIG.DAT into OUT\ leaves, with the progress line on or off.
std::string screen_after_copy(const std::string& options, bool held) {
    TempDir c;
    big_file(c, 8 * kMB);
    TuvoInPane tuvo(c, options);
    if (!tuvo.started()) return "not started";
    if (held) {
        tuvo.session().send_keys({"OUT\\=BIG.DAT", "Enter", "x", "C-s"});
        std::this_thread::sleep_for(700ms);
        tuvo.session().send_keys({"y"});
    } else {
        tuvo.session().send_keys({"OUT\\=BIG.DAT", "Enter"});
    }
    if (!tuvo.copied(c, 8 * kMB)) return "not copied:\n" + tuvo.session().capture();
    return tuvo.session().capture(true);
}

TEST(ProgressLineTerminal, ShowsOnceACopyHasRunHalfASecondThenLeavesTheScreenAsItWas) {
    SKIP_WITHOUT_TMUX();
    TempDir c;
    // A check of the copy after each megabyte, each 300 ms later.
    big_file(c, 12 * kMB);
    TuvoInPane tuvo(c, "--slow-checks 300");
    ASSERT_TRUE(tuvo.started()) << tuvo.session().capture();
    tuvo.session().send_keys({"OUT\\=BIG.DAT", "Enter"});
    ASSERT_TRUE(tuvo.last_row_holds(" left  file 1 of 1")) << tuvo.session().capture();
    const std::string line = tuvo.last_row();
    EXPECT_TRUE(line.starts_with(" Copy BIG.DAT  ")) << line;
    EXPECT_NE(line.find(" of 12 MB  "), std::string::npos) << line;
    EXPECT_NE(line.find(" MB/s  "), std::string::npos) << line;
    // Black on light grey, the whole row.
    const std::string attributed = tuvo.session().capture(true);
    EXPECT_NE(attributed.find("\x1b[30m\x1b[47m Copy BIG.DAT  "), std::string::npos) << attributed;
    ASSERT_TRUE(tuvo.copied(c, 12 * kMB)) << tuvo.session().capture();
    EXPECT_EQ(tuvo.last_row(), "");
}

TEST(ProgressLineTerminal, SaysWhenCtrlSHoldsTheCopyAndLeavesTheSameScreen) {
    SKIP_WITHOUT_TMUX();
    TempDir c;
    big_file(c, 8 * kMB);
    // The line after a second and a half, which the held copy reaches only while held.
    TuvoInPane tuvo(c, "--progress-after 1500");
    ASSERT_TRUE(tuvo.started()) << tuvo.session().capture();
    tuvo.session().send_keys({"OUT\\=BIG.DAT", "Enter", "x", "C-s"});
    ASSERT_TRUE(tuvo.session().wait_for_text("Copy C:\\BIG", kWait));
    // Held before its time: no line.
    std::this_thread::sleep_for(1700ms);
    EXPECT_EQ(tuvo.last_row(), "");
    // A key goes on; the next Ctrl+S holds the copy past its time.
    tuvo.session().send_keys({"y", "C-s"});
    ASSERT_TRUE(tuvo.last_row_holds("paused, press a key")) << tuvo.session().capture();
    const std::string paused = tuvo.last_row();
    EXPECT_TRUE(paused.starts_with(" Copy BIG.DAT  ")) << paused;
    EXPECT_NE(paused.find(" KB of 8,192 KB  "), std::string::npos) << paused;
    EXPECT_NE(paused.find("%  paused, press a key  file 1 of 1"), std::string::npos) << paused;
    tuvo.session().send_keys({"y"});
    ASSERT_TRUE(tuvo.copied(c, 8 * kMB)) << tuvo.session().capture();

    const std::string with = screen_after_copy("", true);
    const std::string without = screen_after_copy("--no-progress", true);
    EXPECT_EQ(with, without);
    EXPECT_EQ(screen_after_copy("--slow-checks 300", false),
              screen_after_copy("--slow-checks 300 --no-progress", false));
}

// The screen a text search over the tree leaves: a big file in a subdirectory.
std::string screen_after_tree_search(const TempDir& c, const std::string& options,
                                     std::string* line) {
    TuvoInPane tuvo(c, "--slow-checks 100 " + options);
    if (!tuvo.started()) return "not started";
    tuvo.session().send_keys({"/TD/NW", "Enter"});
    if (!tuvo.session().wait_for_text("C}/TD/NW", kWait)) return "no tree";
    tuvo.session().send_keys({"*.*/TFzzqq/UT", "Enter", "a"});
    if (line != nullptr) {
        if (!tuvo.last_row_holds(" left  file 1 of 2")) return "no line";
        *line = tuvo.last_row();
    }
    if (!tuvo.session().wait_for_text("\\SRC\\LOG1", kWait) ||
        !test::wait_until([&] { return tuvo.session().capture_rows()[10] == "C}"; }, kWait))
        return "not searched:\n" + tuvo.session().capture();
    return tuvo.session().capture(true);
}

TEST(ProgressLineTerminal, ShowsDuringASearchOverTheTree) {
    SKIP_WITHOUT_TMUX();
    TempDir c;
    c.write("SRC/LOG1.TXT", std::string(6 * kMB, 'y'));
    c.write("SRC/NOTE.TXT", "zzqq\r\n");
    std::string line;
    const std::string with = screen_after_tree_search(c, "", &line);
    EXPECT_TRUE(line.starts_with(" Search LOG1.TXT  ")) << line;
    EXPECT_NE(line.find(" of 6,144 KB  "), std::string::npos) << line;
    EXPECT_EQ(with, screen_after_tree_search(c, "--no-progress", nullptr));
}

TEST(ProgressLineProgram, NeverInHeadlessDumpsNorPipeRuns) {
    TempDir c;
    big_file(c, 8 * kMB);
    test::RunOptions headless = test::drive_c_options(c);
    headless.args = {"--progress-after", "0", "--slow-checks", "100"};
    headless.keys = "OUT\\=BIG.DAT{Enter}";
    const test::RunResult shown = test::run_tuvo(headless);
    EXPECT_EQ(shown.exit_code, 0) << shown.err;
    EXPECT_NE(shown.dump.find("BIG     .DAT to "), std::string::npos) << shown.dump;
    EXPECT_EQ(shown.dump.find("file 1 of 1"), std::string::npos) << shown.dump;

    test::RunOptions pipe = test::drive_c_options(c);
    pipe.headless = false;
    pipe.dump = false;
    pipe.args = {"--progress-after", "0", "--slow-checks", "100", "OUT\\=BIG.DAT"};
    const test::RunResult piped = test::run_tuvo(pipe);
    EXPECT_EQ(piped.exit_code, 0) << piped.err;
    EXPECT_NE(piped.out.find("BIG     .DAT to "), std::string::npos) << piped.out;
    EXPECT_EQ(piped.out.find("file 1 of 1"), std::string::npos) << piped.out;
}

TEST(ProgressLineProgram, OptionsTakeMilliseconds) {
    for (const char* bad : {"-1", "60001", "x", ""}) {
        test::RunOptions options;
        options.dump = false;
        options.args = {"--slow-checks", bad};
        const test::RunResult result = test::run_tuvo(options);
        EXPECT_EQ(result.exit_code, 2) << bad;
        EXPECT_NE(result.err.find("milliseconds"), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace tuvo
