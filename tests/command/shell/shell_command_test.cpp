// Shell commands from TUVO's prompt, resident: output in place with the
// prompt below it, the timing line, drive changes and CD carried out by TUVO,
// the shell's last directory taken over, and children that flood the screen.
#include <gtest/gtest.h>

#include <regex>

#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

RunResult run_in(const TempDir& dir, const std::string& keys, std::vector<std::string> env = {},
                 std::vector<std::string> drives = {}) {
    std::vector<std::string> args = {"--drive", "C=" + dir.path().string()};
    for (const auto& d : drives) {
        args.push_back("--drive");
        args.push_back(d);
    }
    env.push_back("PROMPT=$P$G");
    return run_tuvo({.args = args, .keys = keys, .env = env, .cwd = dir.path()});
}

TEST(DosCommand, OutputAppearsInPlaceAndThePromptFollowsBelow) {
    TempDir dir;
    auto r = run_in(dir, "echo hello{Enter}");
    auto rows = r.rows();
    ASSERT_GE(rows.size(), 5u) << r.dump;
    EXPECT_EQ(rows[2], "C:\\}echo hello");
    EXPECT_EQ(rows[3], "hello");
    EXPECT_EQ(rows[4], "C:\\}");
}

// TUVO ignores SIGXFSZ for itself; a command it starts is killed by the signal as usual.
TEST(DosCommand, ACommandGetsTheDefaultFileSizeSignal) {
    TempDir dir;
    auto r = run_in(dir, "ulimit -f 1; head -c 5000 /dev/zero >big; echo status=$?{Enter}");
    EXPECT_NE(r.dump.find("status=153"), std::string::npos) << r.dump;
}

// What a child prints beyond code page 437 reaches the dump as it printed it:
// each wide character once, combining marks with their letters.
TEST(DosCommand, WideCharactersAndCombiningMarksReachTheDumpAsPrinted) {
    TempDir dir;
    const std::string line = "\xe4\xb8\xad\xe6\x96\x87 ok e\xcc\x81 \xf0\x9f\x98\x80.";
    dir.write("cjk.txt", line + "\n");
    auto r = run_in(dir, "cat cjk.txt{Enter}");
    auto rows = r.rows();
    ASSERT_GE(rows.size(), 5u) << r.dump;
    EXPECT_EQ(rows[3], line);
    EXPECT_EQ(rows[4], "C:\\}");
}

// A shell command runs on over separators while shell text follows them, so
// pipelines reach the shell whole; anything TUVO does itself ends it, a "~" piece too.
TEST(DosCommand, PipelinesReachTheShellAsTyped) {
    TempDir dir;
    dir.write("sub1/one.txt", "");
    dir.write("sub1/two.txt", "");
    struct Case {
        std::string line;
        std::vector<std::string> shown;  // the rows after the echoed line
    };
    const std::vector<Case> cases = {
        {"echo a | tr a b", {"b"}},
        {"echo \"a|b\" | tr a-z A-Z", {"A|B"}},
        {"ls sub1 | grep one", {"one.txt"}},
        {"ls sub1 | grep t | wc -l", {"2"}},
        {"true || echo never | cat", {}},
        {"echo one|1+1/MA", {"one", "2"}},
        {"echo one|=TIMEON|echo two", {"one", "two", "Start"}},
        {"echo x|CD \\SUB1|echo y", {"x", "y"}},
    };
    for (const Case& c : cases) {
        const RunResult r = run_in(dir, c.line + "{Enter}");
        const std::vector<std::string> rows = r.rows();
        ASSERT_GE(rows.size(), 3u + c.shown.size()) << c.line << "\n" << r.dump;
        EXPECT_EQ(rows[2], "C:\\}" + c.line) << r.dump;
        for (std::size_t i = 0; i < c.shown.size(); ++i)
            EXPECT_EQ(rows[3 + i].substr(0, c.shown[i].size()), c.shown[i]) << c.line << "\n"
                                                                            << r.dump;
        EXPECT_EQ(rows[3 + c.shown.size()].substr(0, 3), "C:\\") << c.line << "\n" << r.dump;
    }
    // CLS is TUVO's own: it clears, and the shell command after it still runs.
    const RunResult cleared = run_in(dir, "echo before{Enter}cls|echo x{Enter}");
    const std::vector<std::string> rows = cleared.rows();
    ASSERT_GE(rows.size(), 2u) << cleared.dump;
    EXPECT_EQ(rows[0], "x") << cleared.dump;
    EXPECT_EQ(cleared.dump.find("before"), std::string::npos) << cleared.dump;
    // A "~" piece after a shell command is TUVO's own: its text waits for a key.
    const RunResult waiting = run_in(dir, "echo one|~Look here{Enter}");
    const std::vector<std::string> waiting_rows = waiting.rows();
    ASSERT_GE(waiting_rows.size(), 5u) << waiting.dump;
    EXPECT_EQ(waiting_rows[3], "one") << waiting.dump;
    EXPECT_EQ(waiting_rows[4], "Look here Press any key to continue") << waiting.dump;
}

// The line is kept in code page 437 and reaches the shell in UTF-8: é is C3 A9, not 82h.
TEST(DosCommand, TypedTextReachesTheShellInUtf8) {
    TempDir dir;
    dir.write("café.txt", "inside\n");
    const RunResult r = run_in(dir, "echo é | od -An -tx1{Enter}cat café.txt{Enter}");
    const std::vector<std::string> rows = r.rows();
    ASSERT_GE(rows.size(), 7u) << r.dump;
    EXPECT_EQ(rows[2], "C:\\}echo é | od -An -tx1");
    EXPECT_EQ(rows[3], " c3 a9 0a");
    EXPECT_EQ(rows[4], "C:\\}cat café.txt");
    EXPECT_EQ(rows[5], "inside");

    // So does a command file written on the host in UTF-8.
    dir.write("BYTES.TVC", "echo é | od -An -tx1\r\n");
    const RunResult file = run_in(dir, "BYTES/XC{Enter}");
    EXPECT_NE(file.dump.find("}echo é\n c3 a9 0a\n"), std::string::npos) << file.dump;

    // A command given on TUVO's command line comes in UTF-8 and goes out in UTF-8.
    const RunResult tail =
        run_tuvo({.args = {"--drive", "C=" + dir.path().string(), "echo Ä | od -An -tx1"},
                  .cwd = dir.path()});
    EXPECT_EQ(tail.exit_code, 0) << tail.err;
    EXPECT_NE(tail.out.find(" c3 84 0a"), std::string::npos) << tail.out;
    const RunResult foreign =
        run_tuvo({.args = {"--drive", "C=" + dir.path().string(), "echo Жук"}, .cwd = dir.path()});
    EXPECT_EQ(foreign.exit_code, 2);
    EXPECT_NE(foreign.err.find("code page 437 cannot hold"), std::string::npos) << foreign.err;
}

TEST(DosCommand, TimingLineFollowsTheOutput) {
    TempDir dir;
    auto r = run_in(dir, "=TIMEON{Enter}echo timed{Enter}");
    auto rows = r.rows();
    ASSERT_GE(rows.size(), 6u) << r.dump;
    EXPECT_EQ(rows[4], "timed");
    EXPECT_TRUE(std::regex_match(
        rows[5], std::regex(R"(Start \d\d:\d\d:\d\d\.\d\d   Stop \d\d:\d\d:\d\d\.\d\d   )"
                            R"(Elapsed \d+:\d\d\.\d\d)")))
        << rows[5];
}

TEST(DosCommand, DirectoryChangesInBothNotationsAndDriveChanges) {
    TempDir dir;
    dir.write("TMP/x", "");
    dir.write("other/y", "");
    struct Case {
        std::string keys;
        std::string prompt;
    };
    const Case cases[] = {
        {"cd " + (dir.path() / "TMP").string() + "{Enter}", "C:\\TMP}"},
        {"CD \\TMP{Enter}", "C:\\TMP}"},
        {"cd TMP{Enter}", "C:\\TMP}"},
        {"CD \\TMP{Enter}CD ..{Enter}", "C:\\}"},
        {"D:{Enter}", "D:\\}"},
        {"CD \\TMP{Enter}D:{Enter}C:{Enter}", "C:\\TMP}"},
    };
    for (const auto& c : cases) {
        auto r = run_in(dir, c.keys, {}, {"D=" + (dir.path() / "other").string()});
        ASSERT_FALSE(r.rows().empty());
        EXPECT_EQ(r.rows().back(), c.prompt) << c.keys << "\n" << r.dump;
    }
}

TEST(DosCommand, WrongDriveAndDirectoryAreReported) {
    TempDir dir;
    auto r = run_in(dir, "Q:{Enter}CD \\NOWHERE{Enter}");
    auto rows = r.rows();
    ASSERT_GE(rows.size(), 7u) << r.dump;
    EXPECT_EQ(rows[3], "Invalid drive specification");
    EXPECT_EQ(rows[5], "Invalid directory");
}

TEST(DosCommand, MissingInterpreterGivesX32AndTuvoCarriesOn) {
    TempDir dir;
    auto r = run_in(dir, "echo no{Enter}1+1/MA{Enter}", {"COMSPEC=/nonexistent/shell"});
    auto rows = r.rows();
    ASSERT_GE(rows.size(), 7u) << r.dump;
    EXPECT_EQ(rows[3], "X32-COMMAND.COM not found, or not enough memory");
    EXPECT_EQ(rows[5], "2");
}

TEST(DosCommand, ChildrenFloodingTheScreenNeitherHangNorCrashTuvo) {
    TempDir dir;
    for (std::string command : {"head -c 3000000 /dev/urandom", "seq 1 200000"}) {
        auto r = run_tuvo({.args = {"--drive", "C=" + dir.path().string()},
                           .keys = command + "{Enter}1+1/MA{Enter}",
                           .cwd = dir.path(),
                           .timeout_seconds = 120});
        EXPECT_EQ(r.exit_code, 0) << command << r.err;
        auto rows = r.rows();
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows[rows.size() - 2], "2") << command << "\n" << r.dump;
    }
}

}  // namespace
}  // namespace tuvo::test
