// The listings through the real program: /SD's screen (heading, names five to
// a line, totals and free space), selection and sort orders as they show,
// host names seen and selected by their 8.3 names, the 500-entry capacity,
// and the spool file of /LD and /SD.
#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;

// Runs one command with the root of drive C as the current directory. The command is passed as a
// single argument, blanks included, and keys holds the answers to the questions it asks on the
// way.
RunResult run_in(const TempDir& drive_c, const std::string& command, const std::string& keys = "",
                 std::vector<std::string> more_drives = {}) {
    RunOptions options;
    options.args = {"--drive", "C=" + drive_c.path().string()};
    for (const std::string& drive : more_drives) {
        options.args.push_back("--drive");
        options.args.push_back(drive);
    }
    // "--" ends the options: a command may begin with "-" (a name filter).
    options.args.push_back("--");
    options.args.push_back(command);
    options.keys = keys;
    options.cwd = drive_c.path();
    return run_tuvo(options);
}

// Each drive is written in full here, as letter=path with an optional :label, and cwd may lie
// below a drive's root. No "--" goes before the line, so it must not begin with "-".
RunResult run_commands(const std::vector<std::string>& drives, const fs::path& cwd,
                       const std::string& line) {
    RunOptions options;
    for (const std::string& drive : drives) {
        options.args.push_back("--drive");
        options.args.push_back(drive);
    }
    options.args.push_back(line);
    options.cwd = cwd;
    return run_tuvo(options);
}

// Every name the short listing showed, in order.
std::vector<std::string> listed_names(const std::string& text) {
    std::vector<std::string> names;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Totals and headings are not names, so they go before the line is cut into columns.
        if (line.find(" files") != std::string::npos) continue;
        if (line.rfind("Directory of", 0) == 0) continue;
        // Padding to 75, five columns of 15, lets every field be cut at its full 12 characters,
        // even on a short last line, so that name[8] is in range.
        line.resize(75, ' ');
        // A field is eight characters of name, the dot and three of extension, starting at 0, 15,
        // 30, 45 and 60. An unused field has a blank where the dot would be and is left out.
        for (std::size_t col = 0; col + 12 <= line.size(); col += 15) {
            std::string name = line.substr(col, 12);
            if (name[8] == '.') names.push_back(name);
        }
    }
    return names;
}

TEST(ShortListing, ShowsHeadingNamesTotalsAndFreeSpace) {
    TempDir c;
    c.write("B.COM", std::string(1024, 'x'));
    c.write("A.BAT", std::string(512, 'x'));
    fs::create_directory(c.path() / "DOS");
    const RunResult result = run_in(c, "*.* /SD");
    const std::vector<std::string> rows = result.rows();
    ASSERT_GE(rows.size(), 3u) << result.dump;
    EXPECT_EQ(rows[0], "Directory of  C:\\????????.???");
    // The directory comes before the files, although A and B sort before DOS.
    EXPECT_EQ(rows[1], "DOS     .      A       .BAT   B       .COM");
    // The directory counts as one of the 3 files but adds no bytes: 1024 + 512 = 1536. The free
    // and total space depend on the host's disk, so only their form is checked.
    EXPECT_TRUE(std::regex_match(
        rows[2],
        std::regex(R"(    3 files       1536 bytes {0,10}\d+ bytes free on C: out of \d+)")))
        << rows[2];
}

TEST(ShortListing, AHugeTotalKeepsItsBlankAndItsForm) {
    TempDir c;
    // A sparse file of 200 GiB costs no space.
    fs::resize_file(c.write("HUGE.DAT", ""), 200ULL << 30);
    c.write("SMALL.TXT", "x");
    const RunResult result = run_in(c, "*.* /SD");
    const std::vector<std::string> rows = result.rows();
    ASSERT_GE(rows.size(), 3u) << result.dump;
    // 200 GiB is 209715200K. The one byte of SMALL.TXT makes it 209715201K, so a part of a K is
    // rounded up.
    EXPECT_EQ(rows[2].substr(0, 28), "    2 files 209715201K bytes") << rows[2];
}

TEST(ShortListing, NameAndExtensionFiltersAndDateWindows) {
    TempDir c;
    for (const char* name : {"REPORT", "PRE", "ARE", "R.E", "MEMO.DOC"})
        c.write(name, "x");
    const auto names = [&](const std::string& command) {
        return listed_names(run_in(c, command).out);
    };
    // RE may stand anywhere in the name. R.E has the two letters only across the dot, which is no
    // match, so it turns up in the list for -RE instead.
    EXPECT_EQ(names("+RE/SD"),
              (std::vector<std::string>{"ARE     .   ", "PRE     .   ", "REPORT  .   "}));
    EXPECT_EQ(names("-RE/SD"), (std::vector<std::string>{"MEMO    .DOC", "R       .E  "}));

    TempDir d;
    d.write("JAN01.TXT", "x");
    d.write("JAN01AM.TXT", "x");
    d.write("JAN31.TXT", "x");
    d.write("FEB01.TXT", "x");
    d.write("NEW.TXT", "x");
    set_time(d.path() / "JAN01.TXT", 1987, 1, 1, 12, 0);
    set_time(d.path() / "JAN01AM.TXT", 1987, 1, 1, 11, 59);
    set_time(d.path() / "JAN31.TXT", 1987, 1, 31, 23, 59);
    set_time(d.path() / "FEB01.TXT", 1987, 2, 1, 0, 0);
    set_time(d.path() / "NEW.TXT", 2025, 6, 1, 9, 0);
    const auto listed = [&](const std::string& command) {
        return listed_names(run_in(d, command).out);
    };
    // Both ends of the window are included, and a date without a time covers the whole day: 11:59
    // on January 1 and 23:59 on January 31 are in, 0:00 on February 1 is out.
    EXPECT_EQ(listed("*.TXT /SD /AF870101 /BE870131"),
              (std::vector<std::string>{"JAN01   .TXT", "JAN01AM .TXT", "JAN31   .TXT"}));
    // With 1200 after the date the window opens at noon: the file of 12:00 stays and the one of
    // 11:59 goes.
    EXPECT_EQ(listed("*.TXT /SD /AF8701011200 /BE870131"),
              (std::vector<std::string>{"JAN01   .TXT", "JAN31   .TXT"}));
    EXPECT_EQ(listed("*.TXT /SD /AF250101"), (std::vector<std::string>{"NEW     .TXT"}));
    // The year 30 is taken as 2030. Read as 1930, it would let all five files through.
    const RunResult none = run_in(d, "*.TXT /SD /AF300101");
    EXPECT_NE(none.out.find("X25-No file meets selection criteria - C:\\????????.TXT"),
              std::string::npos)
        << none.out;
    // X08 means that no name fits the pattern, whereas X25 above means that names fit but the
    // dates rule them out.
    const RunResult missing = run_in(d, "*.XYZ /SD");
    EXPECT_NE(missing.out.find("X08-No file matching C:\\????????.XYZ"), std::string::npos)
        << missing.out;
}

TEST(ShortListing, UnknownDriveAndDeviceGiveX06) {
    TempDir c;
    EXPECT_NE(run_in(c, "Q:*.* /SD").out.find("X06-Invalid device - Q:"), std::string::npos);
    // The drive is empty, so *.TXT has nothing to match either, but it is the device before the =
    // that is reported.
    EXPECT_NE(run_in(c, "PRN:=*.TXT").out.find("X06-Invalid device - PRN:"), std::string::npos);
}

TEST(ShortListing, HostNamesShowAndSelectByTheirDosNames) {
    TempDir c;
    c.write("readme.txt", "x");
    c.write("Quarterly report.final.docx", "x");
    c.write(".profile", "x");
    const RunResult all = run_in(c, "*.* /SD");
    const std::vector<std::string> names = listed_names(all.out);
    // The dot file is among the three: a leading dot does not keep a host file out of the listing.
    ASSERT_EQ(names.size(), 3u) << all.out;
    EXPECT_NE(std::find(names.begin(), names.end(), "README  .TXT"), names.end()) << all.out;
    // The alias is taken from the listing because the test does not rely on the number after the
    // tilde.
    std::string alias;
    for (const std::string& name : names)
        if (name.rfind("QUART~", 0) == 0) alias = name;
    ASSERT_FALSE(alias.empty()) << all.out;
    // The extension comes from the last dot of the host name, .docx cut to three letters, and not
    // from .final.
    EXPECT_EQ(alias.substr(8), ".DOC");

    EXPECT_EQ(listed_names(run_in(c, "readme.txt /SD").out),
              std::vector<std::string>{"README  .TXT"});
    // The blanks that pad the name to eight go before it is typed: "QUART~1 .DOC", for instance,
    // becomes QUART~1.DOC.
    const std::string typed = alias.substr(0, alias.find(' ')) + ".DOC /SD";
    EXPECT_EQ(listed_names(run_in(c, typed).out), std::vector<std::string>{alias});
}

TEST(ShortListing, MoreThan500FilesAskAndProcessExactly500) {
    TempDir c;
    for (int i = 0; i < 500; ++i)
        c.write("F" + std::to_string(i) + ".DAT", "");
    // 500 names at five to a line take 100 lines, so the listing stops several times, and the
    // Spaces answer those questions.
    const RunResult full = run_in(c, "*.DAT /SD", "{Space}{Space}{Space}{Space}{Space}{Space}");
    EXPECT_EQ(full.out.find("X23-"), std::string::npos) << full.out;
    EXPECT_NE(full.out.find("  500 files          0 bytes"), std::string::npos) << full.out;

    c.write("F500.DAT", "");
    // The x answers the X23 question, which comes before any paging. The Spaces are for the pages,
    // and the total below stays at 500 although 501 files match.
    const RunResult go_on = run_in(c, "*.DAT /SD", "x{Space}{Space}{Space}{Space}{Space}{Space}");
    EXPECT_NE(go_on.out.find("X23-More than  500 files matching C:????????.DAT"), std::string::npos)
        << go_on.out;
    EXPECT_NE(go_on.out.find("  500 files          0 bytes"), std::string::npos) << go_on.out;
    const RunResult quit = run_in(c, "*.DAT /SD", "{Esc}");
    EXPECT_NE(quit.out.find("X23-More than  500"), std::string::npos);
    // Esc at the X23 question ends the command before the totals line.
    EXPECT_EQ(quit.out.find(" bytes"), std::string::npos) << quit.out;
}

TEST(ShortListing, PagesAfterScreenLinesMinusOne) {
    TempDir c;
    for (int i = 0; i < 200; ++i)
        c.write("N" + std::to_string(1000 + i), "");
    const RunResult result = run_in(c, "*.* /SD", "");
    // The script runs out at the first question: heading and 23 lines above it.
    const std::vector<std::string> rows = result.rows();
    ASSERT_EQ(rows.size(), 25u) << result.dump;
    EXPECT_EQ(rows[24], "Esc to quit, any other key to continue");
    // The 23rd line of names begins with entry 22 x 5 = 110, counted from 0, which is N1110.
    EXPECT_EQ(rows[23].substr(0, 12), "N1110   .   ");
}

TEST(LongListing, SortOrdersAsTheSpoolFileShowsThem) {
    TempDir c;
    c.write("B.COM", std::string(1024, 'x'));
    c.write("A.BAT", std::string(512, 'x'));
    c.write("B.BAT", std::string(2000, 'x'));
    c.write("A.COM", std::string(99, 'x'));
    fs::create_directory(c.path() / "DOS");
    const auto order = [&](const std::string& switches) {
        // The spool file is appended to, so without this the names of the previous order would
        // come first.
        fs::remove(c.path() / "LIST.TXT");
        // The label WORK is listed as an entry of its own, ahead of the directory.
        run_commands({"C=" + c.path().string() + ":WORK"}, c.path(),
                     "LIST.TXT=*.* /LD /NW " + switches);
        std::vector<std::string> names;
        std::istringstream in(c.read("LIST.TXT"));
        std::string line;
        while (std::getline(in, line))
            if (line.size() > 15) names.push_back(line.substr(3, 12));
        return names;
    };
    // Names sort first and extensions settle ties, as with A.BAT and A.COM. LIST.TXT appears in
    // its own listing, so it exists by the time the directory is read.
    EXPECT_EQ(order(""), (std::vector<std::string>{"WORK    .   ", "DOS     .   ", "A       .BAT",
                                                   "A       .COM", "B       .BAT", "B       .COM",
                                                   "LIST    .TXT"}));
    const std::vector<std::string> by_size = order("/SS");
    ASSERT_EQ(by_size.size(), 7u);
    // The label and the directory are skipped, and the files follow by size, smallest first: 99,
    // 512, 1024 and 2000 bytes. LIST.TXT leads because it counts as smaller than 99 bytes when the
    // directory is read.
    EXPECT_EQ(std::vector<std::string>(by_size.begin() + 2, by_size.end()),
              (std::vector<std::string>{"LIST    .TXT", "A       .COM", "A       .BAT",
                                        "B       .COM", "B       .BAT"}));
    const std::vector<std::string> by_extension = order("/ES");
    EXPECT_EQ(std::vector<std::string>(by_extension.begin() + 2, by_extension.end()),
              (std::vector<std::string>{"A       .BAT", "B       .BAT", "A       .COM",
                                        "B       .COM", "LIST    .TXT"}));

    // /US keeps the order of the directory as the host gives it.
    TempDir u;
    // Capital names of at most eight letters without an extension need no alias, so padding alone
    // gives the form in which they are listed.
    for (const char* name : {"ZED", "ALPHA", "MIKE", "BRAVO"})
        u.write(name, "");
    std::vector<std::string> host_order;
    // The iterator's order is unspecified, so the expected order is read from the directory itself
    // and not written down here.
    for (const fs::directory_entry& entry : fs::directory_iterator(u.path())) {
        std::string name = entry.path().filename().string();
        name.resize(8, ' ');
        host_order.push_back(name + ".   ");
    }
    EXPECT_EQ(listed_names(run_in(u, "*.* /SD /US").out), host_order);
}

TEST(LongListing, SpoolFileIsAppendedWithHeadingCrLfAndOneFinalCtrlZ) {
    TempDir c;
    c.write("MEMO.TXT", std::string(512, 'x'));
    set_time(c.path() / "MEMO.TXT", 1987, 3, 17, 9, 5);
    // The old file ends in two Ctrl-Z and three NULs. The new lines must start right after "old
    // line", with all five gone. The NULs are added by count because a plain literal would end at
    // the first one.
    c.write("LIST.TXT", std::string("old line\r\n\x1a\x1a", 12) + std::string(3, '\0'));
    run_in(c, "LIST.TXT=MEMO.TXT /LD /NW");
    // Without /NW this run writes a heading too. It also has to take away the Ctrl-Z that the
    // first run left, or one would stand in the middle of the text.
    run_in(c, "LIST.TXT=MEMO.TXT /LD", "{Esc}");
    const std::string text = c.read("LIST.TXT");
    EXPECT_EQ(text,
              "old line\r\n"
              "C:\\MEMO    .TXT      512  3-17-87  9:05 A\r\n"
              "Directory of C:\\MEMO.TXT\r\n"
              "C:\\MEMO    .TXT      512  3-17-87  9:05 A\r\n"
              "\x1a");
}

TEST(ShortListing, PatternsInTurnAndCurrentDirectoriesPutBack) {
    TempDir c;
    TempDir b;
    c.write("SUB/KEEP.ME", "");
    c.write("SRC/A.C", "");
    c.write("SRC/A.H", "");
    c.write("SRC/B.H", "");
    fs::create_directory(b.path() / "OUT");
    // Two patterns share the first command, and the bar starts the next one. Only the first
    // command names a spool file, so the last two listings must not appear in it.
    const RunResult result =
        run_commands({"C=" + c.path().string(), "B=" + b.path().string()}, c.path() / "SUB",
                     "B:\\OUT\\LIST.TXT=\\SRC\\*.C,\\SRC\\*.H /SD|*.* /SD|B:*.* /SD");
    EXPECT_NE(result.out.find("Directory of  C:\\SRC\\????????.C"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("Directory of  C:\\SRC\\????????.H"), std::string::npos);
    // The first command worked in SRC and in B:\OUT. That *.* now means SUB, and B:*.* the root of
    // B, shows that both drives have their current directories back.
    EXPECT_NE(result.out.find("Directory of  C:\\SUB\\????????.???"), std::string::npos);
    EXPECT_NE(result.out.find("Directory of  B:\\????????.???"), std::string::npos);
    // The spool file has one name to a line with its path, and one blank after "of" where the
    // screen has two.
    EXPECT_EQ(
        b.read("OUT/LIST.TXT"),
        "Directory of C:\\SRC\\????????.C\r\nC:\\SRC\\A       .C\r\n"
        "Directory of C:\\SRC\\????????.H\r\nC:\\SRC\\A       .H\r\nC:\\SRC\\B       .H\r\n\x1a");
}

}  // namespace
}  // namespace tuvo::test
