// /QF and /TF through the real program: the DIFFERENT line with its offset,
// identical files, X08; the search's "?" matching, case, the "File: " header
// with and without /NW, /FI, tabs, line pieces and the spool file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <string>
#include <vector>

#include "tests/files/file_commands.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;

TEST(CompareFiles, ReportsTheFirstDifferenceOrIdenticalFiles) {
    struct Case {
        std::string input;
        std::string output;
        std::string line;
    };
    const std::string hundred(100, 'h');
    const std::string block(16384, 'b');
    const std::string large(600000, 'l');
    std::string changed = large;
    changed[300001] = 'c';
    // Files that large are compared with the output read on a thread of its own.
    const std::string huge(20 * 1024 * 1024 + 7, 'g');
    std::string huge_changed = huge;
    huge_changed[17 * 1024 * 1024 + 5] = 'c';
    const Case cases[] = {
        {hundred, hundred.substr(0, 60),
         "C:A       .DAT and D:A       .DAT DIFFERENT at address       60"},
        {"", "", "C:\\A       .DAT and D:\\A       .DAT identical"},
        {"", "x", "C:A       .DAT and D:A       .DAT DIFFERENT at address        0"},
        {block, block, "C:\\A       .DAT and D:\\A       .DAT identical"},
        {block + "tail", block + "tale",
         "C:A       .DAT and D:A       .DAT DIFFERENT at address    16386"},
        // Files of several of the blocks compare reads at once.
        {large, large, "C:\\A       .DAT and D:\\A       .DAT identical"},
        {large + "x", large, "C:A       .DAT and D:A       .DAT DIFFERENT at address   600000"},
        {large, changed, "C:A       .DAT and D:A       .DAT DIFFERENT at address   300001"},
        {huge, huge, "C:\\A       .DAT and D:\\A       .DAT identical"},
        {huge, huge_changed, "C:A       .DAT and D:A       .DAT DIFFERENT at address 17825797"},
        {huge, huge.substr(1), "C:A       .DAT and D:A       .DAT DIFFERENT at address 20971526"},
        {huge.substr(1), huge + "x",
         "C:A       .DAT and D:A       .DAT DIFFERENT at address 20971526"},
    };
    for (const Case& case_ : cases) {
        TempDir c, d;
        c.write("A.DAT", case_.input);
        d.write("A.DAT", case_.output);
        const RunResult result = run_command(c, "D:=A.DAT/QF", "", {"D=" + d.path().string()});
        EXPECT_EQ(shown_lines(result), std::vector<std::string>{case_.line}) << result.out;
    }
}

TEST(CompareFiles, DifferenceShowsEvenWithNoWarningAndMissingOutputGivesX08) {
    TempDir c, d;
    c.write("A.DAT", "same");
    c.write("B.DAT", "abc");
    c.write("C.DAT", "only here");
    d.write("A.DAT", "same");
    d.write("B.DAT", "abd");
    const RunResult result = run_command(c, "D:=*.DAT/QF/NW", "", {"D=" + d.path().string()});
    EXPECT_EQ(
        shown_lines(result),
        (std::vector<std::string>{"C:B       .DAT and D:B       .DAT DIFFERENT at address        2",
                                  "X08-No file matching D:C       .DAT"}));
}

TEST(CompareFiles, AnUnreadableOutputGivesTheReadErrorNotX08) {
    // Root reads every file: the program runs as nobody for this one.
    if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0) {
        GTEST_SKIP() << "needs root and setpriv to run as another user";
    }
    TempDir c;
    fs::permissions(c.path(), fs::perms(0755));
    fs::permissions(c.write("A.DAT", "a"), fs::perms(0644));
    fs::permissions(c.write("B.DAT", "a"), fs::perms(0));
    RunOptions options;
    options.program = "/usr/bin/setpriv";
    options.args = {"--reuid=65534", "--regid=65534",          "--clear-groups", TUVO_BINARY,
                    "--drive",       "C=" + c.path().string(), "B.DAT=A.DAT/QF"};
    options.cwd = c.path();
    options.headless = false;  // a pipe run: the options go to setpriv's program
    options.dump = false;
    const RunResult result = run_tuvo(options);
    EXPECT_EQ(shown_lines(result),
              std::vector<std::string>{"X38-File in use or not found - C:\\B       .DAT"})
        << result.err;
}

TEST(SearchFiles, QuestionMarkMatchesAnyCharacterAndCaseCounts) {
    TempDir c;
    c.write("A.TXT", "ABC here\r\nno match\r\nsee A-C\r\nabc\r\n");
    const RunResult result = run_command(c, "A.TXT/TFA?C");
    EXPECT_EQ(shown_lines(result), (std::vector<std::string>{"File: C:\\A       .TXT",
                                                             "    1  ABC here", "    3  see A-C"}));
}

// ü typed (81h in code page 437) is found as 81h in a code page 437 file, as one
// character in a UTF-8 file (its line shown in cells), and as its UTF-8 bytes in a file
// not read as UTF-8 (there shown byte for byte); "?" stands for one UTF-8 character.
TEST(SearchFiles, TypedCharactersAreFoundInCodePage437AndUtf8Files) {
    TempDir c;
    c.write("CP.TXT",
            "caf\x82\r\n\x81"
            "ber\r\n");
    c.write("UTF.TXT",
            "caf\u00e9\ncr\u00e8me\n\u00fc"
            "ber\n");
    c.write("BIN.DAT", std::string("\xff\xfe\x00\x01 \xc3\xbc"
                                   "ber",
                                   11));
    const RunResult result = run_command(c,
                                         "*.*/TF\u00fc"
                                         "ber");
    EXPECT_EQ(shown_lines(result),
              (std::vector<std::string>{"File: C:\\BIN     .DAT",
                                        "    1  \u00a0\u25a0 \u263a \u251c\u255d"
                                        "ber",
                                        "File: C:\\CP      .TXT",
                                        "    2  \u00fc"
                                        "ber",
                                        "File: C:\\UTF     .TXT",
                                        "    3  \u00fc"
                                        "ber"}));
    EXPECT_EQ(shown_lines(run_command(c, "UTF.TXT/TFcr?me")),
              (std::vector<std::string>{"File: C:\\UTF     .TXT", "    2  cr\u00e8me"}));
}

TEST(SearchFiles, EachListedFileIsSearchedInItsOwnHostFile) {
    // Two host names that fold to one DOS name, and a list sorted away from the
    // directory's order: every entry still reads the file it was listed for.
    TempDir c;
    c.write("zed.txt", "x lower\n");
    c.write("ZED.TXT", "x upper\n");
    c.write("a.txt", "x first\n");
    const std::vector<std::string> lines = shown_lines(run_command(c, "*.TXT/TFx/NW"));
    for (const std::string text : {"    1  x lower", "    1  x upper", "    1  x first"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), text), 1) << text;
    EXPECT_EQ(lines.size(), 6u);
}

TEST(SearchFiles, HeaderWithAndWithoutNoWarningAndFirstOnly) {
    TempDir c;
    c.write("A.TXT", "nothing\n");
    c.write("B.TXT", "x1\nx2\n");
    EXPECT_EQ(shown_lines(run_command(c, "*.TXT/TFx")),
              (std::vector<std::string>{"File: C:\\A       .TXT", "File: C:\\B       .TXT",
                                        "    1  x1", "    2  x2"}));
    EXPECT_EQ(shown_lines(run_command(c, "*.TXT/TFx/NW")),
              (std::vector<std::string>{"File: C:\\B       .TXT", "    1  x1", "    2  x2"}));
    EXPECT_EQ(shown_lines(run_command(c, "*.TXT/TFx/NW/FI")),
              (std::vector<std::string>{"File: C:\\B       .TXT", "    1  x1"}));
}

// A search looks at no more of its files than it needs: what a selection tests or a sort
// orders by must still be seen (the stored attributes, the date, the size).
TEST(SearchFiles, SelectionsAndSortsStillSeeWhatTheyTest) {
    TempDir c;
    c.write("A.TXT", "x system, old and long\n");
    c.write("B.TXT", "x plain\n");
    const std::string system = "0x04";
    if (::setxattr((c.path() / "A.TXT").c_str(), "user.DOSATTRIB", system.data(), system.size(),
                   0) != 0) {
        GTEST_SKIP() << "no extended attributes here";
    }
    const timespec old_times[2] = {{536457600, 0}, {536457600, 0}};  // January 1987
    ASSERT_EQ(::utimensat(AT_FDCWD, (c.path() / "A.TXT").c_str(), old_times, 0), 0);
    struct Case {
        const char* command;
        std::vector<std::string> lines;
    };
    const std::vector<std::string> a{"File: C:\\A       .TXT", "    1  x system, old and long"};
    const std::vector<std::string> b{"File: C:\\B       .TXT", "    1  x plain"};
    const auto both = [](std::vector<std::string> first, const std::vector<std::string>& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    for (const Case& test : {Case{"*.TXT/TFx/NW", both(a, b)}, Case{"*.TXT/TFx/NW/BSS", a},
                             Case{"*.TXT/TFx/NW/BCS", b}, Case{"*.TXT/TFx/NW/AF250101", b},
                             Case{"*.TXT/TFx/NW/SS", both(b, a)}}) {
        EXPECT_EQ(shown_lines(run_command(c, test.command)), test.lines) << test.command;
    }
}

// A file that large is read in chunks of 4 MiB, each in two halves at once: the text is
// found on its line where it stands across a half or a chunk and on the last line.
TEST(SearchFiles, ALargeFileIsSearchedAcrossItsHalvesAndChunks) {
    constexpr std::size_t kLine = 33;  // 32 characters and a line feed
    const std::size_t count = 20 * 1024 * 1024 / kLine + 1;
    std::string text;
    text.reserve(count * kLine);
    for (std::size_t i = 0; i < count; ++i) {
        std::string line = std::to_string(i);
        line.resize(kLine - 1, '.');
        text += line + '\n';
    }
    std::vector<std::size_t> marked;
    for (const std::size_t at : {std::size_t{2} << 20, std::size_t{4} << 20, std::size_t{6} << 20,
                                 std::size_t{16} << 20, std::size_t{18} << 20, text.size() - 10}) {
        const std::size_t line = at / kLine;
        const std::size_t column =
            std::min<std::size_t>(at % kLine - std::min<std::size_t>(at % kLine, 3), 26);
        text.replace(line * kLine + column, 6, "NEEDLE");
        marked.push_back(line);
    }
    std::vector<std::string> expected{"File: C:\\BIG     .TXT"};
    for (const std::size_t line : marked) {
        std::string number = std::to_string(line + 1);
        if (number.size() < 5) number.insert(0, 5 - number.size(), ' ');
        expected.push_back(number + "  " + text.substr(line * kLine, kLine - 1));
    }
    TempDir c;
    c.write("BIG.TXT", text);
    EXPECT_EQ(shown_lines(run_command(c, "BIG.TXT/TFNEEDLE")), expected);
}

TEST(SearchFiles, TabsExpandAndLongLinesArePiecesOfOneNumber) {
    TempDir c;
    std::string long_line = "key" + std::string(157, '-') + "key" + std::string(237, '-');
    c.write("A.TXT", "\tkey\tend   \r\n" + long_line + "\r\n");
    const auto lines = shown_lines(run_command(c, "A.TXT/TFkey"));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "    1          key     end");
    // Both pieces that hold the text, under the one line number (the screen shows
    // the first 80 columns of each).
    EXPECT_EQ(lines[2], ("    2  key" + std::string(157, '-')).substr(0, 80));
    EXPECT_EQ(lines[3], ("    2  key" + std::string(157, '-')).substr(0, 80));
}

TEST(SearchFiles, SpoolFileGetsHeadingAndMatchLines) {
    TempDir c;
    c.write("A.TXT", "one\r\ntwo\r\n");
    run_command(c, "FOUND.LST=A.TXT/TFtwo");
    EXPECT_EQ(c.read("FOUND.LST"), "Search C:\\A.TXT\r\n    2  two\r\n\x1A");
}

TEST(SearchFiles, AskedForTheTextWhenTheCommandCarriesNone) {
    TempDir c;
    c.write("A.TXT", "find me\r\n");
    EXPECT_EQ(
        shown_lines(run_command(c, "A.TXT/TF", "me{Enter}")),
        (std::vector<std::string>{"Search for: me", "File: C:\\A       .TXT", "    1  find me"}));
    EXPECT_EQ(shown_lines(run_command(c, "A.TXT/TF", "{Esc}")),
              std::vector<std::string>{"Search for:"});
}

TEST(SearchFiles, SpoolFileOnAFullDiskIsGivenUpOnceAndTheSearchGoesOn) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    TempDir c;
    SmallDisk disk(c.path() / "FULL");
    if (!disk.mounted()) GTEST_SKIP() << "tmpfs cannot be mounted here";
    disk.fill_leaving(0);
    std::string text;
    for (int i = 1; i <= 300; ++i)
        text += "match number " + std::to_string(i) + "\r\n";
    c.write("A.TXT", text);
    const RunResult result = run_command(c, "C:\\FULL\\FOUND.LST=A.TXT/TFmatch");
    const std::vector<std::string> lines = shown_lines(result);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "X15-Write error - spooling canceled"), 1)
        << result.out;
    EXPECT_EQ(lines.back(), "  300  match number 300");
}

}  // namespace
}  // namespace tuvo::test
