// /DD on a real program state over a real directory tree, the tree table filled
// as /TD leaves it: the groups of names found more than once with their
// directory lines, "No duplicates", the keys that move by groups, the letter
// search, F1's file information, Esc and Ctrl+C, a full name list, and tree
// directories that are gone. A key script that runs out leaves the screen as it
// stood at the last read.
#include "files/duplicates.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "command/execute.h"
#include "command/vocabulary/program_state.h"
#include "screen/backend.h"
#include "screen/keyboard.h"
#include "system/drive_services.h"
#include "tests/support/fixtures.h"
#include "tests/support/run_tuvo.h"

namespace tuvo {
namespace {

class Duplicates : public ::testing::Test {
  protected:
    Duplicates()
        : state(make_headless_backend(false), 25,
                platform::Drives({{'C', drive.path().string(), ""}}, drive.path().string()), {}) {}

    // The tree table as /TD fills it, in pre-order.
    void tree(const std::vector<std::string>& paths) {
        state.tree.drive = 'C';
        state.tree.directories.clear();
        for (const std::string& path : paths)
            state.tree.directories.push_back({path, 0, 0});
    }

    // Runs a command line; false when the key script ran out while it waited.
    bool run(std::string_view command, std::string_view script = "") {
        std::vector<ScriptKey> keys;
        std::string error;
        EXPECT_TRUE(parse_key_script(script, keys, error)) << error;
        state.keyboard.set_script(std::move(keys));
        ParseContext context;
        context.files.drive_list = "C";
        context.files.current_drive = 'C';
        ParseOutcome outcome = parse_command(command, context);
        const auto* parse = std::get_if<ParseResult>(&outcome);
        EXPECT_NE(parse, nullptr) << command;
        if (parse == nullptr) return true;
        try {
            execute_command(state, *parse);
        } catch (const ScriptEnded&) {
            return false;
        }
        return true;
    }

    std::string row(int r) const { return state.screen.row_text(r); }

    // The list rows of the duplicates screen, without the frame's bars.
    std::vector<std::string> list_rows() const {
        std::vector<std::string> rows;
        for (int r = 4; r <= 24; ++r) {
            std::string text = row(r);
            const std::string bar = "│";
            if (text.rfind(bar, 0) == 0) text.erase(0, bar.size());
            if (text.size() >= bar.size() &&
                text.compare(text.size() - bar.size(), bar.size(), bar) == 0)
                text.erase(text.size() - bar.size());
            text.erase(text.find_last_not_of(' ') + 1);
            if (!text.empty()) rows.push_back(text);
        }
        return rows;
    }

    test::TempDir drive;
    ProgramState state;
};

TEST_F(Duplicates, NameInThreeDirectoriesIsOneNameLineAndThreeDirectoryLines) {
    drive.write("FORMAT.COM", "1");
    drive.write("DOS/FORMAT.COM", "22");
    drive.write("DOS/COMMAND.COM", "333");
    drive.write("OLD/FORMAT.COM", "4444");
    drive.write("OLD/COMMAND.COM", "55555");
    drive.write("OLD/ONCE.COM", "once");
    drive.write("OLD/FORMAT.EXE", "other extension");
    tree({"\\", "\\DOS", "\\GONE", "\\OLD"});
    EXPECT_FALSE(run("*.COM/DD"));
    EXPECT_EQ(row(2),
              "│Duplicates of C:????????.COM                                          F10 Help│");
    EXPECT_EQ(row(3).substr(0, 3), "╞");
    EXPECT_EQ(list_rows(),
              (std::vector<std::string>{"COMMAND .COM", "  \\DOS", "  \\OLD", "FORMAT  .COM",
                                        "  \\", "  \\DOS", "  \\OLD"}));
    EXPECT_EQ(row(25).substr(0, 3), "└");
}

TEST_F(Duplicates, NoNameTwiceSaysSoAndLeavesTheCurrentDirectory) {
    drive.write("A/ONE.TXT", "1");
    drive.write("B/TWO.TXT", "2");
    drive.write("B/SUB/ONE.TXT", "1");
    tree({"\\", "\\A", "\\B"});
    ASSERT_EQ(state.drives.change_directory('C', "\\B"), platform::DosStatus::ok);
    EXPECT_TRUE(run("*.*/DD"));
    EXPECT_EQ(row(1), "Please wait");
    EXPECT_EQ(row(2), "No duplicates");
    EXPECT_EQ(state.drives.current_directory('C'), "\\B");
}

// Eight groups, each in the root and in \X: three rows a group, so that a page
// of 21 rows holds seven of them.
class DuplicateGroups : public Duplicates {
  protected:
    DuplicateGroups() {
        for (const std::string name : {"AA", "BB", "CC", "DD", "EE", "FF", "FG", "GG"}) {
            drive.write(name + ".DAT", "root " + name);
            drive.write("X/" + name + ".DAT", "x");
        }
        tree({"\\", "\\X"});
    }
    std::string top_name() { return list_rows().empty() ? "" : list_rows().front(); }
};

TEST_F(DuplicateGroups, KeysMoveByWholeGroups) {
    struct Case {
        std::string keys;
        std::string top;
    };
    const Case cases[] = {
        {"", "AA      .DAT"},
        {"{PgDn}", "BB      .DAT"},
        {"{PgDn}{PgDn}{PgUp}", "BB      .DAT"},
        {"{PgUp}", "AA      .DAT"},
        {"{End}", "GG      .DAT"},
        {"{End}{PgDn}", "GG      .DAT"},
        {"{End}{Home}", "AA      .DAT"},
        {"f", "FF      .DAT"},
        {"ff", "FG      .DAT"},
        {"fff", "FF      .DAT"},
        {"{End}a", "AA      .DAT"},
        {"z", "AA      .DAT"},
        {"{Down}", "AA      .DAT"},
    };
    for (const Case& case_ : cases) {
        EXPECT_FALSE(run("*.DAT/DD", case_.keys));
        EXPECT_EQ(top_name(), case_.top) << case_.keys;
    }
}

TEST_F(DuplicateGroups, APageHoldsOnlyWholeLinesAndClearsTheRest) {
    EXPECT_FALSE(run("*.DAT/DD"));
    // Seven groups of three rows fill 21 rows exactly; the eighth waits for PgDn.
    EXPECT_EQ(list_rows().size(), 21u);
    EXPECT_EQ(list_rows().back(), "  \\X");
    EXPECT_FALSE(run("*.DAT/DD", "{End}"));
    EXPECT_EQ(list_rows(), (std::vector<std::string>{"GG      .DAT", "  \\", "  \\X"}));
    EXPECT_EQ(row(8), "│" + std::string(78, ' ') + "│");
}

TEST_F(DuplicateGroups, F1WritesSizeDateAndTimeOnEachDirectoryLine) {
    test::set_time(drive.path() / "BB.DAT", 1987, 1, 2, 9, 30);
    test::set_time(drive.path() / "X" / "BB.DAT", 2026, 12, 24, 17, 5);
    EXPECT_FALSE(run("*.DAT/DD", "{PgDn}{F1}"));
    // The heading from column 59, each line's figures from column 56.
    const auto line = [](std::string left, const std::string& right) {
        left.resize(54, ' ');  // columns 2 to 55
        return "│" + left + right + " │";
    };
    EXPECT_EQ(row(4), line("BB      .DAT", "   Bytes   Date    Time"));
    EXPECT_EQ(row(5), line("  \\", "       7  1-02-87  9:30"));
    EXPECT_EQ(row(6), line("  \\X", "       1 12-24-26 17:05"));
    EXPECT_EQ(row(7), "│CC      .DAT" + std::string(66, ' ') + "│");
}

TEST_F(DuplicateGroups, HelpBoxShowsTheKeys) {
    EXPECT_FALSE(run("*.DAT/DD", "{F10}"));
    EXPECT_NE(row(9).find(" PgUp │ PgDn"), std::string::npos) << row(9);
    EXPECT_NE(row(14).find("  ^C - quit"), std::string::npos) << row(14);
    EXPECT_EQ(row(25), " Press any key to continue");
}

TEST_F(DuplicateGroups, EscOrCtrlCPutTheScreenAndTheDirectoryBack) {
    state.screen.write("before");
    state.screen.newline();
    EXPECT_TRUE(run("*.DAT/DD", "{PgDn}{F1}{F10}x{Esc}"));
    EXPECT_EQ(row(1), "before");
    EXPECT_EQ(row(2), "Please wait");
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(state.drives.current_directory('C'), "\\");

    EXPECT_TRUE(run("*.DAT/DD", "{Ctrl+C}"));
    EXPECT_EQ(row(3), "Please wait");
    EXPECT_EQ(row(4), "^C");
    EXPECT_EQ(row(5), "");

    // Typed while the names are collected, Ctrl+C ends the command before any screen.
    EXPECT_TRUE(run("*.DAT/DD", "{~Ctrl+C}"));
    EXPECT_EQ(row(5), "Please wait");
    EXPECT_EQ(row(6), "^C");
    EXPECT_EQ(row(7), "");
}

TEST_F(Duplicates, WithoutATreeOfTheDriveAsksForTreeFirst) {
    EXPECT_TRUE(run("*.*/DD"));
    EXPECT_EQ(row(1), "X33-Must do /TD for C:");
}

TEST_F(Duplicates, FullListStopsCollectingAndShowsWhatItHas) {
    // 65,535 names fill the list in the first directory; the others are not looked at.
    drive.write("A/DUP", "");
    for (int i = 0; i < 65535; ++i) {
        const std::string name = drive.path().string() + "/A/" + std::to_string(i);
        ::close(::open(name.c_str(), O_CREAT | O_WRONLY, 0644));
    }
    drive.write("B/DUP", "");
    drive.write("C/DUP", "");
    tree({"\\A", "\\B", "\\C"});
    EXPECT_TRUE(run("*.*/DD"));
    EXPECT_EQ(row(1), "Please wait");
    EXPECT_EQ(row(2), "Processing 65535 files");
    EXPECT_EQ(row(3), "No duplicates");
}

// Through the real program, after /TD has found the tree.
class DuplicatesProgram : public ::testing::Test {
  protected:
    DuplicatesProgram() {
        drive.write("COMMAND.COM", "1");
        drive.write("DOS/COMMAND.COM", "22");
        drive.write("BACKUP/COMMAND.COM", "333");
        drive.write("DOS/FORMAT.COM", "4444");
        drive.write("OLD/FORMAT.COM", "55555");
        drive.write("OLD/FDISK.COM", "once");
        drive.write("OLD/EDIT.COM", "7");
        drive.write("DOS/EDIT.COM", "7");
    }

    test::RunResult after_tree(const std::string& keys) {
        test::RunOptions options;
        options.args = {"--drive", "C=" + drive.path().string()};
        options.keys = "\\/TD{Enter}{Esc}" + keys;
        options.cwd = drive.path();
        return test::run_tuvo(options);
    }

    test::TempDir drive;
};

TEST_F(DuplicatesProgram, GroupsLetterSearchAndFileInformation) {
    std::vector<std::string> rows = after_tree("*.COM/DD{Enter}").rows();
    ASSERT_GE(rows.size(), 14u);
    const std::vector<std::string> expected = {"│COMMAND .COM",
                                               "│  \\",
                                               "│  \\BACKUP",
                                               "│  \\DOS",
                                               "│EDIT    .COM",
                                               "│  \\DOS",
                                               "│  \\OLD",
                                               "│FORMAT  .COM",
                                               "│  \\DOS",
                                               "│  \\OLD",
                                               ""};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(rows[3 + i].substr(0, rows[3 + i].find_last_not_of(" │") + 1), expected[i]) << i;

    rows = after_tree("*.COM/DD{Enter}f").rows();
    EXPECT_EQ(rows[3].substr(0, 15), "│FORMAT  .COM");

    rows = after_tree("*.COM/DD{Enter}{F1}").rows();
    EXPECT_EQ(rows[3].substr(rows[3].size() - 24), "Bytes   Date    Time │");
    // The sizes of \\, \\BACKUP and \\DOS, each on its directory line.
    const std::string sizes[] = {"       1 ", "       3 ", "       2 "};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(rows[4 + i].find(sizes[i]), rows[4 + i].size() - 27) << rows[4 + i];
}

TEST_F(DuplicatesProgram, NoDuplicatesOfThePattern) {
    const test::RunResult result = after_tree("*.EXE/DD{Enter}");
    EXPECT_NE(result.out.find("*.EXE/DD\nPlease wait\nNo duplicates\n"), std::string::npos)
        << result.out;
}

}  // namespace
}  // namespace tuvo
