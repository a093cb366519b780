// One-shot runs whose output goes into a pipe, through the real program: no
// paging question stops a listing, a display prints each line of its file once,
// nothing is cut however long the output, lines reach the reader while TUVO
// still works, and a reader that goes away ends TUVO quietly. --headless keeps
// its screens and questions.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>

#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

// A one-shot run with standard output a pipe, without --headless and without keys.
RunResult pipe_run(const TempDir& c, const std::string& command, bool headless = false) {
    RunOptions options = drive_c_options(c);
    options.args.push_back("--");
    options.args.push_back(command);
    options.headless = headless;
    options.dump = false;
    return run_tuvo(options);
}

std::string numbered_lines(int count, std::string_view suffix = "") {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += std::to_string(i) + std::string(suffix) + "\r\n";
    return text;
}

std::size_t line_count(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(PipeRun, AShortListingOfThreeHundredFilesListsThemAllAndTheTotals) {
    TempDir c;
    for (int i = 1; i <= 300; ++i)
        c.write("F" + std::to_string(i) + ".TXT", "x");
    const RunResult r = pipe_run(c, "*.* /SD");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out.find("Esc to quit"), std::string::npos);
    for (int i = 1; i <= 300; ++i) {
        const std::string name = "F" + std::to_string(i);
        EXPECT_NE(r.out.find(name + std::string(8 - name.size(), ' ') + ".TXT"), std::string::npos)
            << name;
    }
    EXPECT_NE(r.out.find("  300 files        300 bytes"), std::string::npos) << r.out;

    // --headless keeps the question, which ends the run when no key answers it.
    const RunResult headless = pipe_run(c, "*.* /SD", true);
    EXPECT_NE(headless.out.find("Esc to quit, any other key to continue"), std::string::npos);
    EXPECT_EQ(headless.out.find("300 files"), std::string::npos);
}

TEST(PipeRun, ADisplayPrintsEachLineOfEachFileOnceWithoutPaddingOrStatusLine) {
    TempDir c;
    c.write("A.TXT", "one\r\n\ttwo\r\nthree\r\n");
    const RunResult three = pipe_run(c, "A.TXT");
    EXPECT_EQ(three.exit_code, 0) << three.err;
    EXPECT_EQ(three.out, "File: C:\\A       .TXT\none\n        two\nthree\n");

    // Files longer than the screen, one after the other.
    c.write("B.TXT", numbered_lines(60));
    const RunResult both = pipe_run(c, "*.TXT");
    std::string expected =
        "File: C:\\A       .TXT\none\n        two\nthree\nFile: C:\\B       .TXT\n";
    for (int i = 1; i <= 60; ++i)
        expected += std::to_string(i) + "\n";
    EXPECT_EQ(both.out, expected);

    // Empty lines at the end of a file are lines of it, not padding.
    c.write("C.LOG", "last\r\n\r\n\r\n");
    EXPECT_EQ(pipe_run(c, "C.LOG").out, "File: C:\\C       .LOG\nlast\n\n\n");
}

TEST(PipeRun, ASearchWithMoreThanAHundredThousandMatchesPrintsThemAll) {
    TempDir c;
    constexpr int kLines = 100005;
    c.write("BIG.TXT", numbered_lines(kLines, " match"));
    for (const bool headless : {false, true}) {
        const RunResult r = pipe_run(c, "BIG.TXT/TFmatch", headless);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(line_count(r.out), static_cast<std::size_t>(kLines) + 1) << headless;
        EXPECT_EQ(r.out.rfind("File: C:\\BIG     .TXT\n", 0), 0u) << headless;
        EXPECT_NE(r.out.find("\n    1  1 match\n"), std::string::npos) << headless;
        EXPECT_NE(r.out.find("\n100005  100005 match\n"), std::string::npos) << headless;
    }
}

TEST(PipeRun, AFramedScreenPrintsEachPageAsItStandsAndEachLineOnce) {
    TempDir c;
    for (int i = 1; i <= 60; ++i)
        c.write("F" + std::to_string(i) + ".TXT", "x");
    c.write("D/G1.TXT", "");
    RunOptions options = drive_c_options(c);
    options.args.insert(options.args.end(),
                        {"--drive", "D=" + (c.path() / "D").string(), "--", "D:=C:*.TXT/QD"});
    options.headless = false;
    options.dump = false;
    const RunResult r = run_tuvo(options);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    for (int i = 1; i <= 60; ++i) {
        const std::string name = " F" + std::to_string(i) + " ";
        std::size_t seen = 0;
        for (std::size_t at = r.out.find(name); at != std::string::npos;
             at = r.out.find(name, at + 1))
            ++seen;
        EXPECT_EQ(seen, 1u) << name << "\n" << r.out;
    }
    EXPECT_EQ(r.out.find("Esc to quit"), std::string::npos);
    EXPECT_EQ(r.out.find("Press any key"), std::string::npos);
    // Every page under the heading of the screen.
    EXPECT_GE(std::count(r.out.begin(), r.out.end(), '\n'), 60 + 3 * 3) << r.out;
}

TEST(PipeRun, APipeRunGoesOnAfterAShellCommandRunThroughTheOverlay) {
    TempDir c;
    c.write("A.TXT", "one\r\ntwo\r\nthree\r\n");
    const RunResult r = pipe_run(c, "=TVSMAL|echo hi|A.TXT");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("hi\nFile: C:\\A       .TXT\none\ntwo\nthree\n", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find("End of File"), std::string::npos) << r.out;
}

TEST(PipeRun, TheAsciiTablePrintsEachOfItsPagesOnce) {
    TempDir c;
    const RunResult r = pipe_run(c, "/AT");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    for (const std::string code : {"  0 00", " 64 40", "128 80", "255 FF"}) {
        const std::size_t at = r.out.find(code);
        EXPECT_NE(at, std::string::npos) << code << "\n" << r.out;
        EXPECT_EQ(r.out.find(code, at + 1), std::string::npos) << code;
    }
}

// The shell line of a one-shot run with standard output a pipe read here.
std::string tuvo_shell_line(const TempDir& c, const std::string& command) {
    return "exec " + std::string(TUVO_BINARY) + " --drive C=" + c.path().string() + " -- '" +
           command + "'";
}

// Reads one line from the stream, giving up after a minute (a run that never writes).
std::string read_line_within_a_minute(std::FILE* stream) {
    pollfd ready{fileno(stream), POLLIN, 0};
    if (::poll(&ready, 1, 60000) != 1) return "(nothing came)";
    char line[256];
    if (std::fgets(line, sizeof line, stream) == nullptr) return "(the output ended)";
    return line;
}

TEST(PipeRun, LinesReachTheReaderWhileTuvoStillWorks) {
    expect_test_kind({"program"});
    TempDir c;
    c.write("L40.TXT", numbered_lines(40));
    const std::string fifo = (c.path() / "FIFO").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The shell command after the display waits on the FIFO until this test writes to it:
    // the first line can only come before that if it was written as it left the screen.
    std::FILE* out = ::popen(tuvo_shell_line(c, "L40.TXT|cat FIFO").c_str(), "r");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(read_line_within_a_minute(out), "File: C:\\L40     .TXT\n");
    const int writer = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "done\n", 5), 5);
    ::close(writer);
    std::string rest;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
        rest.append(buffer, n);
    const int status = ::pclose(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(rest.rfind("1\n2\n", 0), 0u) << rest;
    EXPECT_NE(rest.find("40\ndone\n"), std::string::npos) << rest;
}

TEST(PipeRun, AReaderThatLeavesEndsTuvoQuietly) {
    expect_test_kind({"program"});
    TempDir c;
    // Far more than a pipe holds: TUVO is still writing when the reader leaves.
    c.write("BIG.TXT", numbered_lines(100000));
    const std::string said = (c.path() / "said").string();
    // Also when whoever started TUVO ignores the broken-pipe signal.
    for (const std::string prefix : {"", "trap '' PIPE; "}) {
        std::FILE* out =
            ::popen((prefix + tuvo_shell_line(c, "BIG.TXT") + " 2>" + said).c_str(), "r");
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(read_line_within_a_minute(out), "File: C:\\BIG     .TXT\n");
        const int status = ::pclose(out);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << prefix << status;
        EXPECT_EQ(read_file(said), "") << prefix;
    }
}

// A one-shot run that ends with a shell command ends with that command's status, as a
// shell script does; a TUVO command after it gives the status back to TUVO.
TEST(PipeRun, AShellCommandLastGivesTheRunItsStatus) {
    TempDir c;
    c.write("A.TXT", "a");
    struct Case {
        std::string command;
        int exit_code;
    };
    const Case cases[] = {
        {"false", 1},
        {"exit 3", 3},
        {"true", 0},
        {"sh -c 'kill -TERM $$'", 128 + SIGTERM},
        {"false|1+1/MA", 0},
        {"*.XYZ/SD|true", 0},
        {"echo one|exit 4", 4},
        {"1+1/MA|false|A.TXT", 0},
        {"true|*.XYZ/SD", 1},
        // Done by TUVO itself, not by the shell.
        {"false|CD \\", 0},
    };
    for (const Case& c_case : cases) {
        const RunResult r = pipe_run(c, c_case.command);
        EXPECT_EQ(r.exit_code, c_case.exit_code) << c_case.command << "\n" << r.out << r.err;
    }
}

}  // namespace
}  // namespace tuvo::test
