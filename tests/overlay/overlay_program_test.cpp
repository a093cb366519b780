// Overlay mode through the real programs: shell commands chain out to
// tuvo.ov1 and back, the line and the command file go on where they stopped,
// and the failure paths (tuvo.ov1 missing, tuvo missing, a direct start) say so.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace fs = std::filesystem;

namespace {

// Copies the two programs (or only tuvo) into a directory of their own.
fs::path install(const TempDir& dir, bool with_overlay) {
    // The copies live in bin, beside the c directory that serves as drive C:, so a test can leave
    // out or delete a program without touching the built ones.
    fs::path bin = dir.path() / "bin";
    fs::create_directories(bin);
    fs::copy_file(TUVO_BINARY, bin / "tuvo");
    if (with_overlay) fs::copy_file(TUVO_OV1_BINARY, bin / "tuvo.ov1");
    return bin;
}

// Starts the given program with C: on the c directory, which is made here if the test has not done
// so. The tail goes after the drive option, for a command given as an argument.
RunResult run_overlay(const TempDir& dir, const fs::path& program, const std::string& keys,
                      const std::vector<std::string>& tail = {}) {
    std::vector<std::string> args = {"--drive", "C=" + (dir.path() / "c").string()};
    args.insert(args.end(), tail.begin(), tail.end());
    fs::create_directories(dir.path() / "c");
    return run_tuvo({.args = args,
                     .keys = keys,
                     .env = {"PROMPT=$P$G"},
                     .cwd = dir.path() / "c",
                     .program = program.string()});
}

TEST(Overlay, ShellThenTuvoCommandOnOneLineRunBothInTurn) {
    TempDir dir;
    fs::path bin = install(dir, true);
    // One line takes three steps: echo one for the shell, 2+2/MA for TUVO, then the shell again.
    // The rest of the line has to survive each change of program.
    auto r = run_overlay(dir, bin / "tuvo", "=TVSMAL{Enter}echo one|2+2/MA|echo three{Enter}");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    auto rows = r.rows();
    ASSERT_GE(rows.size(), 8u) << r.dump;
    // The typed line, the three results in order and a single new prompt follow each other
    // directly, so no change of program leaves a message or an extra prompt between them.
    EXPECT_EQ(rows[3], "C:\\}echo one|2+2/MA|echo three");
    EXPECT_EQ(rows[4], "one");
    EXPECT_EQ(rows[5], "4");
    EXPECT_EQ(rows[6], "three");
    EXPECT_EQ(rows[7], "C:\\}");
}

// Under a file-size limit both programs ignore SIGXFSZ and go on; the command that
// tuvo.ov1 starts is killed by it as usual.
TEST(Overlay, ACommandGetsTheDefaultFileSizeSignalAndTheChainGoesOn) {
    TempDir dir;
    fs::path bin = install(dir, true);
    // run_overlay has no file-size limit to pass, so this test calls run_tuvo itself and must make
    // the drive's directory first.
    fs::create_directories(dir.path() / "c");
    // The limit is 1,024,000 bytes and head tries to write 2,000,000, so the write is sure to
    // cross it.
    auto r = run_tuvo({.args = {"--drive", "C=" + (dir.path() / "c").string()},
                       .keys = "=TVSMAL{Enter}head -c 2000000 /dev/zero >big; echo "
                               "status=$?{Enter}1+1/MA{Enter}",
                       .env = {"PROMPT=$P$G"},
                       .cwd = dir.path() / "c",
                       .program = (bin / "tuvo").string(),
                       .file_size_limit = 1000 * 1024});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // A shell reports death by a signal as 128 plus its number, and SIGXFSZ is 25 on Linux, hence
    // 153. The sum after it shows that TUVO came back and went on.
    EXPECT_NE(r.dump.find("status=153\nC:\\}1+1/MA\n2\n"), std::string::npos) << r.dump;
}

TEST(Overlay, TheCarriedCommandReachesTheShellInUtf8) {
    TempDir dir;
    fs::path bin = install(dir, true);
    // od prints the bytes the shell received: c3 a9 is é in UTF-8 and 0a the line end from echo.
    // In code page 437 the letter would be the single byte 82.
    auto r = run_overlay(dir, bin / "tuvo", "=TVSMAL{Enter}echo é | od -An -tx1{Enter}");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.dump.find("C:\\}echo é | od -An -tx1\n c3 a9 0a\n"), std::string::npos) << r.dump;
}

TEST(Overlay, CommandFileMixingShellAndTuvoCommandsRunsToItsEnd) {
    TempDir dir;
    fs::path bin = install(dir, true);
    // Shell and TUVO commands alternate, so the place in the file must outlast several chains. The
    // cd in the middle tests that the current directory does too.
    dir.write("c/JOBS.TVC",
              "=TVSMAL\r\necho first\r\n1+1/MA\r\ncd sub\r\necho second\r\n3*3/MA\r\n");
    fs::create_directories(dir.path() / "c" / "sub");
    // No keys are typed: the command file is started from the argument, named without its
    // extension.
    auto r = run_overlay(dir, bin / "tuvo", "", {"JOBS/XC"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.dump.find("first\nC:\\}1+1/MA\n2"), std::string::npos) << r.dump;
    // Both prompts after cd sub show C:\SUB, the first for a shell command and the second for a
    // TUVO one.
    EXPECT_NE(r.dump.find("C:\\SUB}echo second\nsecond\nC:\\SUB}3*3/MA\n9"), std::string::npos)
        << r.dump;
}

TEST(Overlay, TheMenusReopenWhereTheyWereLeft) {
    TempDir dir;
    fs::path bin = install(dir, true);
    fs::create_directories(dir.path() / "c");
    // Misc left with its second entry highlighted, a shell command, the menus again.
    auto r = run_tuvo({.args = {"--drive", "C=" + (dir.path() / "c").string()},
                       .keys = "=TVSMAL{Enter}{Left}{Left}{Down}{Esc}echo x{Enter}{Right}",
                       .cwd = dir.path() / "c",
                       .dump_attrs = true,
                       .program = (bin / "tuvo").string()});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // Only one Right is typed after the echo, which in a fresh start opens the File menu. Finding
    // this entry means the menu position came through the chain.
    EXPECT_NE(r.dump.find("\u2551 System information \u2551"), std::string::npos) << r.dump;
    // Row 5, column 34: "ASCII table" in the bright menu colour.
    const std::size_t row5 = [&] {
        // Steps over four line breaks to reach the start of the fifth row. Column 34 is then 33
        // cells of two hex digits further on.
        std::size_t at = 0;
        for (int row = 1; row < 5; ++row)
            at = r.attrs.find('\n', at) + 1;
        return at;
    }();
    EXPECT_EQ(r.attrs.substr(row5 + 33 * 2, 2), "4F") << r.attrs;
}

TEST(Overlay, TreeIsNotCarriedAcrossAChain) {
    TempDir dir;
    fs::path bin = install(dir, true);
    // The /UT command needs a tree of C:. It is typed after echo has chained out and back, and
    // answers with X33.
    auto r = run_overlay(dir, bin / "tuvo", "=TVSMAL{Enter}echo x{Enter}*.* /SD /UT{Enter}");
    EXPECT_NE(r.dump.find("X33-Must do /TD for C:"), std::string::npos) << r.dump;
}

TEST(Overlay, MissingOverlayGivesX41AndTheCommandRunsResident) {
    // Without tuvo.ov1 the message comes right under the typed line, and the output of the command
    // still follows it, then the prompt.
    TempDir dir;
    fs::path bin = install(dir, false);
    auto r = run_overlay(dir, bin / "tuvo", "=TVSMAL{Enter}echo resident{Enter}{Space}");
    auto rows = r.rows();
    ASSERT_GE(rows.size(), 7u) << r.dump;
    EXPECT_EQ(rows[4], "X41-TUVO.OV1 not found -");  // the dump drops trailing blanks
    EXPECT_EQ(rows[5], "resident");
    EXPECT_EQ(rows[6], "C:\\}");
}

TEST(Overlay, MissingTuvoBesideTheOverlayEndsWithX42) {
    TempDir dir;
    fs::path bin = install(dir, true);
    // The rm is itself a shell command, so tuvo.ov1 is running when tuvo disappears and finds
    // nothing to return to.
    auto r = run_overlay(dir, bin / "tuvo",
                         "=TVSMAL{Enter}rm " + (bin / "tuvo").string() + "{Enter}1+1/MA{Enter}");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    auto rows = r.rows();
    ASSERT_FALSE(rows.empty());
    // X42 is the last row, so the 1+1/MA typed after it was never run. The exit code is still 0.
    EXPECT_EQ(rows.back(), "X42-TUVO.EXE and TUVO.OV1 must be in the same directory") << r.dump;
}

TEST(Overlay, StartedByHandItRefusesToRun) {
    // Uses the built overlay where it is, with no keys and no screen dump: it should print its
    // message to standard output and end with 1 at once.
    auto r = run_tuvo({.headless = false, .dump = false, .program = TUVO_OV1_BINARY});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find("This program cannot be run directly - it is used by TUVO.EXE"),
              std::string::npos)
        << r.out;
}

}  // namespace
}  // namespace tuvo::test
