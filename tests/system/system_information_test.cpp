// The system information screen: the version, firmware date and text and environment lines
// as it forms them, and through the real program the screen's layout, the
// network row, the environment's order and its paging with the continue
// question and the continue prompt.
#include "system/system_information.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/run_tuvo.h"

namespace tuvo {
namespace {

TEST(SystemReport, VersionIsMajorDotMinorOfTheKernelRelease) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"6.1.0-18-amd64", "6.1"}, {"3.10.0-1160.el7.x86_64", "3.10"},
        {"5.15", "5.15"},          {"3", "3.0"},
        {"04.02", "4.2"},          {"", ""},
        {"generic", ""},
    };
    for (const auto& [release, shown] : cases)
        EXPECT_EQ(dos_version_text(release), shown) << release;
}

TEST(SystemReport, RomDateIsEightCharactersFromTheFirmwareDate) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"03/14/2023", "03/14/23"},
        {"03/14/89", "03/14/89"},
        // A date stored one character later still shows whole.
        {" 03/14/89", "03/14/89"},
        {"3/4/2023", "3/4/2023"},
        {"", ""},
        {"unknown date", "unknown "},
    };
    for (const auto& [firmware, shown] : cases)
        EXPECT_EQ(rom_date_text(firmware), shown) << firmware;
}

TEST(SystemReport, BiosTextJoinsVendorAndVersionPrintableAndCut) {
    platform::SystemInfo info;
    info.bios_vendor = "SeaBIOS";
    info.bios_version = "rel-1.16.0\t";
    EXPECT_EQ(bios_text(info), "SeaBIOS rel-1.16.0");
    info.bios_vendor = std::string(80, 'V');
    EXPECT_EQ(bios_text(info), std::string(69, 'V'));
    EXPECT_EQ(bios_text(platform::SystemInfo{}), "");
}

TEST(SystemReport, EnvironmentIsSortedCutAndInCodePage437) {
    test::TempDir dir;
    dir.write("bin/tool", "");
    const platform::Drives drives({{'C', dir.path().string(), ""}}, dir.path().string());
    const std::vector<std::string> lines = environment_lines(
        {"PROMPT=$P$G", "PATH=" + dir.path().string() + "/bin", "COMSPEC=C:\\COMMAND.COM", "A=10",
         "A=1", "LONG=" + std::string(100, 'x'), "NAME=caf\xC3\xA9", "Z=\x07"},
        drives);
    const std::vector<std::string> expected = {
        "A=1",
        "A=10",
        "COMSPEC=C:\\COMMAND.COM",
        "LONG=" + std::string(72, 'x'),
        "NAME=caf\x82",
        "PATH=C:\\BIN",
        "PROMPT=$P$G",
        "Z=?",
    };
    EXPECT_EQ(lines, expected);
}

// --- through the real program ---------------------------------------------------

test::RunResult run_report(const std::string& keys, std::vector<std::string> env = {},
                           std::vector<std::string> args = {}) {
    test::TempDir dir;
    std::vector<std::string> all = {"--drive", "C=" + dir.path().string()};
    all.insert(all.end(), args.begin(), args.end());
    return test::run_tuvo(
        {.args = all, .keys = "/IS{Enter}" + keys, .env = std::move(env), .cwd = dir.path()});
}

// Variables V01=... to Vnn=..., which sort after the clean environment's HOME,
// PATH and TERM.
std::vector<std::string> numbered_variables(int count) {
    std::vector<std::string> env;
    for (int i = 1; i <= count; ++i) {
        env.push_back(std::string(i < 10 ? "V0" : "V") + std::to_string(i) + "=value");
    }
    return env;
}

std::string environment_row(const std::string& line) {
    return "║" + line + std::string(78 - line.size(), ' ') + "║";
}

TEST(SystemReportScreen, FactsStandAtTheirPlacesAndTheEnvironmentIsSorted) {
    const test::RunResult run =
        run_report("", {"PATH=/usr/bin", "PROMPT=$P$G", "COMSPEC=C:\\COMMAND.COM"}, {});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::vector<std::string> rows = run.rows();
    ASSERT_EQ(rows.size(), 25u) << run.dump;
    EXPECT_TRUE(
        std::regex_match(rows[1], std::regex("║ DOS ver    [0-9]+\\.[0-9]+ *[ 0-9]{7}[0-9KMT]"
                                             " bytes memory total      Serial ports +[0-9] +║")))
        << rows[1];
    EXPECT_TRUE(std::regex_match(rows[2], std::regex("║ ROM date   .{8} *[ 0-9]{7}[0-9KMT] bytes "
                                                     "memory free       Parallel ports +[0-9] +║")))
        << rows[2];
    EXPECT_TRUE(
        std::regex_match(rows[3], std::regex("║ Ctl-Break check  (ON |OFF)       Disk verify  "
                                             "OFF               Game adapter +[01] +║")))
        << rows[3];
    EXPECT_EQ(rows[4].substr(0, 9), "╟──");
    EXPECT_EQ(rows[5].substr(0, 9), "║ BIOS:");
    EXPECT_EQ(rows[6].substr(0, 9), "╟──");
    // Without a network shell "Environment:" stands on row 8 and no third line is drawn.
    EXPECT_EQ(rows[7], environment_row("Environment:").substr(0, 15) + std::string(66, ' ') + "║");
    EXPECT_EQ(rows[8], environment_row("COMSPEC=C:\\COMMAND.COM"));
    EXPECT_EQ(rows[9].substr(0, 8), "║HOME=");
    EXPECT_EQ(rows[10], environment_row("PATH=/usr/bin"));
    EXPECT_EQ(rows[11], environment_row("PROMPT=$P$G"));
    EXPECT_EQ(rows[12], environment_row("TERM=xterm"));
    EXPECT_EQ(rows[13], environment_row(""));
    EXPECT_EQ(rows[24], "╚ Press any key to continue" + std::string(52, ' ') + "╝");
}

TEST(SystemReportScreen, NetworkShellAddsItsRowAndMovesTheEnvironmentDown) {
    const std::vector<std::string> rows = run_report("", {"TUVO_NETWORK=1"}).rows();
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_TRUE(std::regex_match(
        rows[7], std::regex("║ Network interface address  [0-9]+ +File server address  0 +║")))
        << rows[7];
    EXPECT_EQ(rows[8].substr(0, 9), "╟──");
    EXPECT_EQ(rows[9].substr(0, 15), "║Environment:");
    EXPECT_EQ(rows[10].substr(0, 8), "║HOME=");
}

TEST(SystemReportScreen, EnvironmentPagesAfterEveryWindowButOneLine) {
    // 3 clean variables and 40 more: 43 lines in a window of 17 rows.
    const std::vector<std::string> env = numbered_variables(40);
    std::string question = "╚Esc to quit, any other key to continue ";
    for (int i = 0; i < 39; ++i)
        question += "═";
    question += "╝";

    const std::vector<std::string> first = run_report("", env).rows();
    ASSERT_EQ(first.size(), 25u);
    EXPECT_EQ(first[8].substr(0, 8), "║HOME=");
    EXPECT_EQ(first[10], environment_row("TERM=xterm"));
    EXPECT_EQ(first[11], environment_row("V01=value"));
    EXPECT_EQ(first[23], environment_row("V13=value"));
    EXPECT_EQ(first[24], question);

    // The question's row takes the next line, and 16 more lines come before the next one.
    const std::vector<std::string> second = run_report("x", env).rows();
    EXPECT_EQ(second[8], environment_row("V14=value"));
    EXPECT_EQ(second[23], environment_row("V29=value"));
    // The window has scrolled over the frame's bottom edge.
    EXPECT_EQ(second[24], "╚Esc to quit, any other key to continue" + std::string(40, ' ') + "╝");

    // An extended key goes on too; the last lines scroll up to the continue prompt.
    const std::vector<std::string> last = run_report("x{F1}", env).rows();
    EXPECT_EQ(last[13], environment_row("V30=value"));
    EXPECT_EQ(last[23], environment_row("V40=value"));
    EXPECT_EQ(last[24], "╚ Press any key to continue" + std::string(52, ' ') + "╝");

    // Esc at the first question ends the report with the screen as it was.
    const test::RunResult quit = run_report("{Esc}", env);
    EXPECT_EQ(quit.exit_code, 0) << quit.err;
    EXPECT_EQ(quit.dump.find("Environment:"), std::string::npos) << quit.dump;
    EXPECT_EQ(quit.rows().back(), "C}");
}

TEST(SystemReportScreen, LastLineOnTheWindowsLastRowStaysInSightAboveThePrompt) {
    // 17 lines: the 17th takes the question's row, the bottom row of the window.
    const std::vector<std::string> rows = run_report("x", numbered_variables(14)).rows();
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[22], environment_row("V13=value"));
    EXPECT_EQ(rows[23], environment_row("V14=value"));
    EXPECT_EQ(rows[24], "╚ Press any key to continue" + std::string(52, ' ') + "╝");
}

}  // namespace
}  // namespace tuvo
