// The stored-commands screen through the real program: editing a function key or
// a history line, moving a line to another slot, running an edited line, and
// the help box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/interactive_run.h"

namespace tuvo::test {
namespace {

TEST(StoredCommands, ZeroEditsTheTenthFunctionKeyAndJTheNewestLine) {
    TempDir c;
    const RunResult slot_ten = run_keys(c, "=FNKEY0=TIMEON{Enter}{Esc}0");
    EXPECT_EQ(slot_ten.row(1).substr(31), " Stored commands") << slot_ten.dump;
    EXPECT_EQ(slot_ten.row(12), "0│=TIMEON");
    EXPECT_EQ(slot_ten.row(16), "C}=TIMEON");

    const RunResult newest = run_keys(c, "=TIMEON{Enter}{Esc}J{End}X{Esc}");
    EXPECT_EQ(newest.row(12), "J│=TIMEONX") << newest.dump;
}

TEST(StoredCommands, TabMovesTheEditedLineAndKeepsTheFirstSlot) {
    TempDir c;
    const RunResult result = run_keys(c, "=FNKEY0=TIMEON{Enter}{Esc}0{Del}{Tab}3");
    EXPECT_EQ(result.row(5), "3│TIMEON") << result.dump;
    EXPECT_EQ(result.row(12), "0│=TIMEON");
}

TEST(StoredCommands, EnterRunsTheEditedLineWithoutRecordingIt) {
    TempDir c;
    const std::string edit = "=FNKEY2=MENUHD Ran{Enter}=MENUON{Enter}{Esc}2{End}X{Enter}";
    const RunResult result = run_keys(c, edit);
    EXPECT_TRUE(has_row_starting(result, "C}=MENUHD RanX ")) << result.dump;
    EXPECT_NE(result.row(3).find(" RanX "), std::string::npos);

    // Reopened: the newest history line is still the one typed before, and the
    // edit is stored back in its slot.
    const RunResult history = run_keys(c, edit + "{Esc}");
    EXPECT_EQ(history.row(12), "J│=MENUON") << history.dump;
    const RunResult slots = run_keys(c, edit + "{Esc}{Left}");
    EXPECT_EQ(slots.row(4), "2│=MENUHD RanX") << slots.dump;
}

TEST(StoredCommands, EditHelpBoxJoinsItsBars) {
    const auto double_line = [](int length) {
        std::string line;
        for (int i = 0; i < length; ++i)
            line += "═";
        return line;
    };
    TempDir c;
    const RunResult result = run_keys(c, "{Esc}A");
    EXPECT_EQ(result.row(18),
              "  ╔" + double_line(14) + "╤" + double_line(29) + "╤" + double_line(29) + "╗")
        << result.dump;
    EXPECT_EQ(result.row(23), "  ╚" + double_line(14) + "╧" + double_line(14) + "╧" +
                                  double_line(14) + "╧" + double_line(29) + "╝");
    EXPECT_EQ(result.row(16), "C}");
}

}  // namespace
}  // namespace tuvo::test
