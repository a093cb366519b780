// The per-file loop through the real program: the read-only prompt, /CO and
// its answers, Ctrl+C between files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/files/file_commands.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;

// Runs delete and attribute commands on small files in a temporary directory and checks the lines
// shown, in order, and for deletions also the names left on disk. The answers are scripted as one
// string with one key per prompt, so a prompt too many or too few shifts every answer after it.
// Read-only files get mode 0444; a failed chmod marks the test as failed but returns only from
// this helper, so the test itself goes on.
void make_read_only(const fs::path& path) {
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
}

TEST(PerFileLoop, ReadOnlyFileAmongThemGetsItsOwnPrompt) {
    TempDir c;
    c.write("A.BAK", "x");
    make_read_only(c.write("B.BAK", "x"));
    c.write("C.BAK", "x");
    // Y answers the prompt for the whole group and N the one for B.BAK alone; the loop must still
    // go on to C.BAK after the refusal.
    const RunResult result = run_command(c, "*.BAK/DE", "YN");
    EXPECT_EQ(shown_lines(result),
              (std::vector<std::string>{
                  "Delete    3 files matching C:\\????????.BAK ? Y", "C:\\A       .BAK deleted",
                  "X09-R/O file - C:B       .BAK - override? N", "C:\\C       .BAK deleted"}));
    EXPECT_EQ(names_in(c.path()), std::vector<std::string>{"B.BAK"});

    for (const std::string answer : {"Y", "y"}) {
        make_read_only(c.write("B.BAK", "x"));
        // A name without wildcards brings no group prompt, so the single key answers the override,
        // and it is shown in the case it was typed.
        const RunResult override_it = run_command(c, "B.BAK/DE", answer);
        EXPECT_EQ(shown_lines(override_it),
                  (std::vector<std::string>{"X09-R/O file - C:B       .BAK - override? " + answer,
                                            "C:\\B       .BAK deleted"}));
        EXPECT_TRUE(names_in(c.path()).empty()) << answer;
    }
}

TEST(PerFileLoop, ConfirmAllOnTheSecondFileDoesTheRestWithoutAsking) {
    TempDir c;
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"})
        c.write(name, "x");
    // N skips A.TXT; the a typed at B.TXT is shown as A and covers B to E with one key.
    const RunResult result = run_command(c, "*.TXT/DE/CO", "Na");
    EXPECT_EQ(shown_lines(result), (std::vector<std::string>{
                                       "Delete C:\\A       .TXT ? N", "Delete C:\\B       .TXT ? A",
                                       "C:\\B       .TXT deleted", "C:\\C       .TXT deleted",
                                       "C:\\D       .TXT deleted", "C:\\E       .TXT deleted"}));
    EXPECT_EQ(names_in(c.path()), std::vector<std::string>{"A.TXT"});

    const RunResult cancelled = run_command(c, "*.TXT/DE/CO", "{Ctrl+C}");
    EXPECT_EQ(shown_lines(cancelled), (std::vector<std::string>{"Delete C:\\A       .TXT ? ^C"}));
    EXPECT_EQ(names_in(c.path()), std::vector<std::string>{"A.TXT"});
}

TEST(PerFileLoop, CtrlCBetweenFilesStopsBeforeTheNextFile) {
    TempDir c;
    for (const char* name : {"A.TXT", "B.TXT"})
        c.write(name, "x");
    // The key x typed before the first file is dropped; Ctrl+C before the second stops.
    const RunResult result = run_command(c, "*.TXT/ASH", "{~x}{~Ctrl+C}");
    EXPECT_EQ(shown_lines(result),
              (std::vector<std::string>{"C:\\A       .TXT - attributes H set", "^C"}));
}

}  // namespace
}  // namespace tuvo::test
