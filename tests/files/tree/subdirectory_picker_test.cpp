// The subdirectory picker through the real program: PgDn and Down on an empty
// prompt line open it on the current directory and on its parent, Ins runs the
// change of directory, Esc leaves without one, and X40 when there is nothing
// to pick or no parent.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/files/file_commands.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;

// Types keys into one run of the program with C: on the test's own directory. An empty cwd means
// the root of C:, and attributes also asks for the colour of each cell, which only the brightness
// test needs.
RunResult run_keys(const TempDir& c, const std::string& keys, const fs::path& cwd = {},
                   bool attributes = false) {
    RunOptions options;
    options.args = {"--drive", "C=" + c.path().string()};
    options.keys = keys;
    options.cwd = cwd.empty() ? c.path() : cwd;
    options.env = {"PROMPT=$P$G"};
    options.dump_attrs = attributes;
    return run_tuvo(options);
}

// A case-sensitive search of the whole screen dump, so a part must lie within one row unless it
// contains a line break itself.
bool dump_has(const RunResult& result, const std::string& part) {
    return result.dump.find(part) != std::string::npos;
}

TEST(SubdirectoryPicker, PgDnPicksASubdirectoryOfTheCurrentDirectory) {
    TempDir c;
    // The names are created out of order so that the list has to sort them: ALPHA, MID, ZETA. MID
    // has a child of its own, yet one CD into it is all the picker has to offer here.
    for (const char* name : {"zeta", "alpha", "mid/deeper"})
        fs::create_directories(c.path() / name);
    c.write("file.txt", "not a directory");

    const RunResult shown = run_keys(c, "{PgDn}");
    for (const char* part :
         {"╔══════════════╗", "║    Select    ║", "║ Subdirectory ║", "║ ALPHA        ║",
          "║ MID          ║", "║ ZETA         ║", "╔═══ Page ════╗", "║ Ins/◄┘ chdir║"})
        EXPECT_TRUE(dump_has(shown, part)) << part << "\n" << shown.dump;
    // A listed file.txt would appear in capitals, as the directories do, so the search for FILE
    // does not trip over "File" in mixed case.
    EXPECT_FALSE(dump_has(shown, "FILE")) << shown.dump;

    struct Case {
        std::string keys;
        std::string command;
        std::string reply;
    };
    // The cursor starts on the first name: Ins alone takes ALPHA, two Downs reach ZETA, the letter
    // m jumps to MID, and one Down with Enter also takes MID.
    for (const Case& test_case : {
             Case{"{Ins}", "C:\\}ALPHA/CD", "Current directory is C:\\ALPHA"},
             Case{"{Down}{Down}{Ins}", "C:\\}ZETA/CD", "Current directory is C:\\ZETA"},
             Case{"m{Ins}", "C:\\}MID/CD", "Current directory is C:\\MID"},
             Case{"{Down}{Enter}", "C:\\}MID/CD", "Current directory is C:\\MID"},
         }) {
        // Each case is a fresh run, so neither the cursor nor the current directory carries over
        // from the case before.
        const RunResult result = run_keys(c, "{PgDn}" + test_case.keys);
        // The pick is run as an ordinary command: the name and /CD appear on the prompt line, then
        // the reply of /CD follows.
        EXPECT_TRUE(showed(result, test_case.command)) << test_case.keys << "\n" << result.out;
        EXPECT_TRUE(showed(result, test_case.reply)) << test_case.keys << "\n" << result.out;
        EXPECT_FALSE(dump_has(result, "Select")) << result.dump;
    }

    // Esc and Ctrl+C leave the picker with the screen put back and nothing run.
    for (const char* leave : {"{Esc}", "{Ctrl+C}"}) {
        // The x typed after leaving shows where the keys go next: it must land on an empty prompt
        // line, so the last row is exactly C:\}x.
        const RunResult left = run_keys(c, std::string("{PgDn}") + leave + "x");
        EXPECT_FALSE(dump_has(left, "Select")) << left.dump;
        EXPECT_FALSE(dump_has(left, "/CD")) << left.dump;
        EXPECT_EQ(left.rows().back(), "C:\\}x") << left.dump;
    }
}

TEST(SubdirectoryPicker, DownPicksBesideTheCurrentDirectoryAndShowsItBright) {
    TempDir c;
    for (const char* name : {"one", "two", "three"})
        fs::create_directories(c.path() / name);
    // Started in TWO, so Down lists the children of its parent, the root, and TWO itself is among
    // them.
    const fs::path in_two = c.path() / "two";

    const RunResult shown = run_keys(c, "{Down}", in_two, true);
    const std::vector<std::string> rows = shown.rows();
    std::vector<std::string> attributes;
    // Cuts the attribute dump into one string per screen row. Only text ended by a line break
    // counts as a row.
    for (std::size_t start = 0, end; (end = shown.attrs.find('\n', start)) != std::string::npos;
         start = end + 1)
        attributes.push_back(shown.attrs.substr(start, end - start));
    // Rows 5 to 7 list ONE, THREE and TWO; the name's first cell is column 48.
    ASSERT_GE(attributes.size(), 7u);
    // Each cell takes two hex digits, so column 48, at offset 47, starts at character 94 of its
    // row. The row argument counts from 0: screen row 7 is index 6.
    const auto attribute_at = [&](std::size_t row) {
        return std::stoi(attributes[row].substr(2 * 47, 2), nullptr, 16);
    };
    EXPECT_NE(rows[6].find("║ TWO          ║"), std::string::npos) << shown.dump;
    // Bit 0x08 of a text attribute is the intensity bit. It must be set for TWO, the current
    // directory, and clear for ONE and THREE.
    EXPECT_NE(attribute_at(6) & 0x08, 0) << shown.attrs;
    EXPECT_EQ(attribute_at(4) & 0x08, 0) << shown.attrs;
    EXPECT_EQ(attribute_at(5) & 0x08, 0) << shown.attrs;

    const RunResult moved = run_keys(c, "{Down}{Home}{Ins}", in_two);
    EXPECT_TRUE(showed(moved, "C:\\TWO}..\\ONE/CD")) << moved.out;
    EXPECT_TRUE(showed(moved, "Current directory is C:\\ONE")) << moved.out;

    // Leaving the picker keeps the directory the user was in.
    const RunResult left = run_keys(c, "{Down}{Esc}/CD{Enter}", in_two);
    // A /CD without a directory changes nothing and reports the current one, which makes it a
    // check that Esc left the user in TWO.
    EXPECT_TRUE(showed(left, "Current directory is C:\\TWO")) << left.out;
}

TEST(SubdirectoryPicker, NothingToPickShowsX40) {
    TempDir c;
    fs::create_directories(c.path() / "empty");
    struct Case {
        std::string key;
        fs::path cwd;
    };
    for (const Case& test_case : {
             Case{"{Down}", c.path()},            // the root has no parent
             Case{"{PgDn}", c.path() / "empty"},  // no subdirectory
         }) {
        const RunResult result = run_keys(c, test_case.key + "x", test_case.cwd);
        EXPECT_TRUE(showed(result, "X40-No more directories")) << test_case.key << result.out;
        EXPECT_FALSE(dump_has(result, "Select")) << result.dump;
        EXPECT_NE(result.rows().back().find("}x"), std::string::npos) << result.dump;
    }
}

TEST(SubdirectoryPicker, HomePgUpAndUpChangeToTheRootTheParentAndShowTheDirectory) {
    TempDir c;
    fs::create_directories(c.path() / "a" / "b");
    const RunResult result = run_keys(c, "{Up}{PgUp}{Home}", c.path() / "a" / "b");
    // Comparing every line fixes the order too. Each key acts on the directory the one before
    // left: Up reports C:\A\B, PgUp goes to C:\A, and Home goes from there to the root.
    EXPECT_EQ(shown_lines(result),
              (std::vector<std::string>{"TUVO 6.01  File management from the keyboard",
                                        "Press ← or → for menu, Alt-F10 to exit", "C:\\A\\B}/CD",
                                        "Current directory is C:\\A\\B", "C:\\A\\B}../CD",
                                        "Current directory is C:\\A", "C:\\A}\\/CD",
                                        "Current directory is C:\\", "C:\\}"}))
        << result.out;
}

TEST(SubdirectoryPicker, OffersTheFirstFiftyNamesInOrder) {
    TempDir c;
    for (int i = 0; i < 60; ++i) {
        const std::string number = std::to_string(i);
        // Pads the number to two digits, 7 giving d07 and 42 giving d42, so that sorting by name
        // is also sorting by number.
        fs::create_directory(c.path() / ("d" + std::string(2 - number.size(), '0') + number));
    }
    // Counting from D00, the fiftieth name is D49. End and Right must stop there although D50 to
    // D59 exist on the disk.
    const RunResult result = run_keys(c, "{PgDn}{End}{Right}{Ins}");
    EXPECT_TRUE(showed(result, "C:\\}D49/CD")) << result.out;
    const RunResult shown = run_keys(c, "{PgDn}");
    // The bottom border has to be on the screen as well, so a full list of fifty names still fits
    // in the 25 rows.
    EXPECT_NE(shown.dump.find("╚══════════════╝"), std::string::npos) << shown.dump;
    EXPECT_EQ(shown.rows().size(), 25u);
}

}  // namespace
}  // namespace tuvo::test
