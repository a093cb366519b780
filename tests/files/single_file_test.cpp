// The routines the file-list screen runs on its current file, on a real
// program state: the read-only question and X38 in the pop-up over the list,
// delete and destroy telling whether the file went, and the Ctrl+F4 search.
// A key script that runs out leaves the screen as it stood at the last read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "command/execute.h"
#include "command/vocabulary/program_state.h"
#include "files/compare_search.h"
#include "files/file_deletion.h"
#include "files/per_file_loop.h"
#include "screen/backend.h"
#include "screen/keyboard.h"
#include "tests/support/run_tuvo.h"

namespace tuvo {
namespace {

// Calls the delete and search routines directly, on a headless screen and a drive C: that is a
// temporary directory. A test writes the file, builds a task for it with task_for, loads the
// answers with keys and calls the routine, then reads the screen rows, the task's done flag and
// the disk. When a routine wants a key after the script has run out, ScriptEnded is thrown, and
// the tests catch it to look at a pop-up that is still open.
class SingleFile : public ::testing::Test {
  protected:
    SingleFile()
        : state(make_headless_backend(false), 25,
                platform::Drives({{'C', drive.path().string(), ""}}, drive.path().string()), {}),
          context(parse) {
        parse.command = CommandId::long_listing;
        context.input_drive = 'C';
        context.input_path = "\\";
    }

    // Call this before the routine under test. A script that does not parse fails the test, but
    // ASSERT_TRUE returns from this helper alone, so the caller still runs on.
    void keys(std::string_view script) {
        std::vector<ScriptKey> parsed;
        std::string error;
        ASSERT_TRUE(parse_key_script(script, parsed, error)) << error;
        state.keyboard.set_script(std::move(parsed));
    }

    // The name must already be in its padded form, 8 characters, a dot and 3 more, 12 in all,
    // because std::copy checks no bounds. The attributes are taken from the argument, not from the
    // disk, so a read-only file needs both chmod and "R".
    FileTask task_for(const std::string& name12, const std::string& attributes) {
        CurrentFile file;
        file.drive = 'C';
        file.directory = "\\";
        std::copy(name12.begin(), name12.end(), file.fields.name.begin());
        file.fields.attributes.fill(' ');
        std::copy(attributes.begin(), attributes.end(), file.fields.attributes.begin());
        FileTask task(state, context, file);
        task.single_file = true;
        task.no_warning = true;
        return task;
    }

    // The order of these members matters: state is built from the path of drive, and context from
    // parse.
    test::TempDir drive;
    ProgramState state;
    ParseResult parse;
    ExecutionContext context;
};

TEST_F(SingleFile, ReadOnlyQuestionIsAPopUpOverTheList) {
    const auto path = drive.write("A.TXT", "x");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    state.screen.write("the list under the pop-up");
    FileTask task = task_for("A       .TXT", "R");
    keys("");
    EXPECT_THROW(delete_current_file(task, false), ScriptEnded);
    EXPECT_EQ(state.screen.row_text(12),
              std::string(14, ' ') + "║X09-R/O file - C:A       .TXT - override?       ║");
    EXPECT_EQ(state.screen.row_text(1), "the list under the pop-up");
}

TEST_F(SingleFile, YDeletesAndPutsTheListBack) {
    const auto path = drive.write("A.TXT", "x");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    FileTask task = task_for("A       .TXT", "R");
    keys("Y");
    delete_current_file(task, false);
    EXPECT_TRUE(task.done);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(state.screen.row_text(12), "");  // the pop-up is gone and nothing is reported
}

TEST_F(SingleFile, AnswerOtherThanYKeepsTheFile) {
    const auto path = drive.write("A.TXT", "x");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    FileTask task = task_for("A       .TXT", "R");
    keys("n");
    delete_current_file(task, true);
    // A refusal must leave done false, and the file must keep its bytes as well as its name.
    EXPECT_FALSE(task.done);
    EXPECT_EQ(test::read_file(path), "x");
}

TEST_F(SingleFile, MissingFileShowsX38InThePopUp) {
    FileTask task = task_for("GONE    .TXT", "A");
    keys("");
    EXPECT_THROW(delete_current_file(task, false), ScriptEnded);
    EXPECT_EQ(state.screen.row_text(12),
              std::string(14, ' ') + "║X38-File in use or not found - C:\\GONE    .TXT  ║");
    // The text between the bars is 48 wide in both rows: here 26 characters and 22 blanks.
    EXPECT_EQ(state.screen.row_text(13),
              std::string(14, ' ') + "║ Press any key to continue" + std::string(22, ' ') + "║");
    EXPECT_FALSE(task.done);
}

TEST_F(SingleFile, SearchOfTheCurrentFileEndsWithPressAnyKey) {
    drive.write("A.TXT", "one\r\ntwo ABC\r\n");
    const FileTask task = task_for("A       .TXT", "A");
    keys("ABC{Enter}");
    // Enter ends the search text; the script then runs out at the closing key wait, with the
    // result still on the screen.
    EXPECT_THROW(search_file_from_list(state, context, task.file), ScriptEnded);
    EXPECT_EQ(state.screen.row_text(1), "Search for: ABC");
    EXPECT_EQ(state.screen.row_text(2), "File: C:\\A       .TXT");
    EXPECT_EQ(state.screen.row_text(3), "    2  two ABC");
    EXPECT_EQ(state.screen.row_text(25), " Press any key to continue");
}

}  // namespace
}  // namespace tuvo
