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
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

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

// How often text stands in the output.
std::size_t occurrences(const std::string& out, const std::string& text) {
    std::size_t seen = 0;
    for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1))
        ++seen;
    return seen;
}

// Every entry of every page of a list screen comes out once, in the list's order.
void expect_each_once_in_order(const std::string& out, const std::vector<std::string>& entries) {
    std::size_t last = 0;
    for (const std::string& entry : entries) {
        EXPECT_EQ(occurrences(out, entry), 1u) << entry << "\n" << out;
        const std::size_t at = out.find(entry);
        EXPECT_GE(at, last) << entry << " out of order";
        last = at == std::string::npos ? last : at;
    }
}

TEST(PipeRun, EveryListScreenPrintsEachOfItsEntriesOnce) {
    TempDir c;
    std::vector<std::string> directories;
    for (int i = 1; i <= 30; ++i) {
        const std::string name = "D" + std::to_string(i);
        c.write(name + "/SAME.TXT", "x");
        directories.push_back(name);
    }
    std::sort(directories.begin(), directories.end());
    std::vector<std::string> files;
    for (int i = 1; i <= 82; ++i)
        files.push_back("N" + std::to_string(i));
    for (const std::string& name : files)
        c.write("DOCS/" + name + ".TXT", "x");
    std::sort(files.begin(), files.end());

    // The tree, then the duplicates of its directories; the lines the screen showed
    // before each list come before it.
    const RunResult tree = pipe_run(c, "\\/TD|SAME.TXT/DD");
    EXPECT_EQ(tree.exit_code, 0) << tree.err;
    std::vector<std::string> tree_lines;
    for (const std::string& name : directories)
        tree_lines.push_back("│       1│\\" + name + " ");
    expect_each_once_in_order(tree.out, tree_lines);
    std::vector<std::string> copies;
    for (const std::string& name : directories)
        copies.push_back("│  \\" + name + " ");
    expect_each_once_in_order(tree.out, copies);
    EXPECT_EQ(tree.out.rfind("Please wait\n┌", 0), 0u) << tree.out;
    EXPECT_LT(tree.out.find("\\D9 "), tree.out.find("Please wait\n┌───", 1)) << tree.out;
    EXPECT_EQ(occurrences(tree.out, "│SAME    .TXT"), 1u) << tree.out;
    EXPECT_EQ(tree.out.find("Esc to quit"), std::string::npos);

    // The file list, its totals on every page.
    const RunResult list = pipe_run(c, "DOCS\\*.*/LD");
    EXPECT_EQ(list.exit_code, 0) << list.err;
    std::vector<std::string> list_lines;
    for (const std::string& name : files)
        list_lines.push_back("│" + name + std::string(8 - name.size(), ' ') + ".TXT│");
    expect_each_once_in_order(list.out, list_lines);

    // The help topics: all 56 titles, none twice.
    const RunResult help = pipe_run(c, "/HE");
    EXPECT_EQ(help.exit_code, 0) << help.err;
    std::vector<std::string> titles;
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("║ ", 0) != 0) continue;
        const std::string title = line.substr(std::string("║ ").size(), 39);
        if (title.front() != ' ') titles.push_back(title);
    }
    EXPECT_EQ(titles.size(), 56u) << help.out;
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(std::adjacent_find(titles.begin(), titles.end()), titles.end()) << help.out;
}

TEST(PipeRun, AFullDuplicatesListSaysSoBeforeItsPages) {
    TempDir c;
    // 65,534 names and one copy fill the list; the last directory is not looked at.
    for (int i = 0; i < 65534; ++i) {
        const std::string name = c.path().string() + "/A/" + std::to_string(i);
        if (i == 0) std::filesystem::create_directories(c.path() / "A");
        ::close(::open(name.c_str(), O_CREAT | O_WRONLY, 0644));
    }
    c.write("B/7", "");
    c.write("C/LATE", "");
    const RunResult r = pipe_run(c, "\\/TD|*.*/DD");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::size_t note = r.out.find("Please wait\nProcessing 65535 files\n┌");
    EXPECT_NE(note, std::string::npos) << r.out.substr(r.out.size() - 2000);
    EXPECT_NE(r.out.find("│7       .", note), std::string::npos);
    EXPECT_EQ(r.out.find("LATE"), std::string::npos);
}

// The screen keeps its 80 columns; what a pipe run prints has each line whole.
TEST(PipeRun, ALineLongerThanTheScreenIsPrintedWhole) {
    TempDir c;
    std::string deep;
    for (int i = 1; i <= 18; ++i)
        deep += "\\D" + std::to_string(i);
    std::string host = c.path().string();
    for (int i = 1; i <= 18; ++i)
        host += "/D" + std::to_string(i);
    std::filesystem::create_directories(host);
    const std::string match = std::string(60, 'x') + " match " + std::string(89, 'y') + "z";
    c.write("LONG.TXT", "short\r\n" + match + "\r\n");

    const RunResult changed = pipe_run(c, deep + "/CD|CD");
    EXPECT_EQ(changed.exit_code, 0) << changed.err;
    EXPECT_NE(changed.out.find("\nC:" + deep + "\n"), std::string::npos) << changed.out;
    const RunResult missing = pipe_run(c, deep + "\\MISSING/CD");
    EXPECT_NE(missing.out.find(deep + "\\MISSING"), std::string::npos) << missing.out;
    const RunResult found = pipe_run(c, "LONG.TXT/TFmatch");
    EXPECT_NE(found.out.find("    2  " + match + "\n"), std::string::npos) << found.out;
    // Output that goes on after the long line starts on the next line.
    EXPECT_NE(pipe_run(c, "LONG.TXT/TFmatch|1+1/MA").out.find(match + "\n2\n"), std::string::npos);

    // --headless prints the screen, where the end of a line piles into column 80.
    const RunResult screen = pipe_run(c, "LONG.TXT/TFmatch", true);
    EXPECT_NE(screen.out.find("    2  " + match.substr(0, 72) + "z\n"), std::string::npos)
        << screen.out;
    EXPECT_EQ(screen.out.find(match), std::string::npos);
}

}  // namespace
}  // namespace tuvo::test
