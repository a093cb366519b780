// The program's own options as a script sees them: what each prints, on
// which stream, and the exit status.
#include <gtest/gtest.h>

#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

TEST(ProgramOptions, AnswerOnTheRightStreamWithTheirStatus) {
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string out_holds;  // "" when standard output must stay empty
        std::string err_holds;  // "" when standard error must stay empty
    };
    const Case cases[] = {
        {{"--help"}, 0, "--cwd-file FILE", ""},
        {{"-h"}, 0, "TUVO_PRINTER", ""},
        {{"--version"}, 0, "tuvo 6.01", ""},
        {{"--bogus"}, 2, "", "unknown option --bogus"},
        {{"--x", "*.*/SD"}, 2, "", "unknown option --x"},
        {{"--drive=C=/", "1+1/MA"}, 2, "", "unknown option --drive=C=/"},
        {{"--drive"}, 2, "", "option --drive needs a value"},
        {{"--rows", "30"}, 2, "", "--rows takes 25 or 43"},
        {{"--rows"}, 2, "", "option --rows needs a value"},
    };
    for (const Case& c : cases) {
        const RunResult r = run_tuvo({.args = c.args, .headless = false, .dump = false});
        const std::string shown = c.args.front();
        EXPECT_EQ(r.exit_code, c.exit_code) << shown;
        if (c.out_holds.empty()) {
            EXPECT_EQ(r.out, "") << shown;
        } else {
            EXPECT_NE(r.out.find(c.out_holds), std::string::npos) << shown << "\n" << r.out;
        }
        if (c.err_holds.empty()) {
            EXPECT_EQ(r.err, "") << shown;
        } else {
            EXPECT_NE(r.err.find(c.err_holds), std::string::npos) << shown << "\n" << r.err;
        }
    }
}

// A one-shot run's status tells a script what happened, as cmp and grep do.
TEST(ProgramOptions, OneShotStatusSaysWhatHappened) {
    // Drive C is this directory and drive D its OUT subdirectory. A.TXT is the same in both and
    // B.TXT differs, which gives the two /QF rows their statuses 0 and 1.
    TempDir dir;
    dir.write("A.TXT", "same text\r\n");
    dir.write("OUT/A.TXT", "same text\r\n");
    dir.write("B.TXT", "one text\r\n");
    dir.write("OUT/B.TXT", "other text\r\n");
    struct Case {
        std::string command;
        int exit_code;
        std::string shown;  // a row that must be on standard output
    };
    const Case cases[] = {
        {"6*7/MA", 0, "42"},
        {"*.TXT /SD", 0, "A       .TXT"},
        {"*.XYZ /SD", 1, "X08-No file matching"},
        {"/LD/SD", 1, "X02-Invalid switch combination"},
        {"1,17/MA", 1, "X18-Base must range from 2 to 16"},
        {"D:=A.TXT/QF", 0, " identical"},
        {"D:=B.TXT/QF", 1, "DIFFERENT at address"},
        {"*.TXT/TFsame", 0, "same text"},
        {"*.TXT/TFabsent", 1, "File: "},
    };
    for (const Case& c : cases) {
        // The command is passed as one argument, so the blank in "*.TXT /SD" stays inside it.
        const RunResult r = run_tuvo({.args = {"--drive", "C=" + dir.path().string(), "--drive",
                                               "D=" + (dir.path() / "OUT").string(), c.command},
                                      .cwd = dir.path(),
                                      .headless = false,
                                      .dump = false});
        EXPECT_EQ(r.exit_code, c.exit_code) << c.command << "\n" << r.out;
        EXPECT_NE(r.out.find(c.shown), std::string::npos) << c.command << "\n" << r.out;
        // Messages such as X08 belong to the listing: the check above looks for them on standard
        // output, and standard error must stay empty even when the status is 1.
        EXPECT_EQ(r.err, "") << c.command;
    }
    // An interactive run ends with 0, whatever its commands met.
    const RunResult interactive = run_tuvo({.args = {"--drive", "C=" + dir.path().string()},
                                            .keys = "*.XYZ/SD{Enter}",
                                            .cwd = dir.path()});
    // The search for *.XYZ that gives 1 in the table is typed as keys here, with no command among
    // the arguments, and must not show in the status.
    EXPECT_EQ(interactive.exit_code, 0);
}

TEST(ProgramOptions, HelpNamesEveryOptionTheManualDocuments) {
    const RunResult help = run_tuvo({.args = {"--help"}, .headless = false, .dump = false});
    const std::string manual = read_file(std::string(TUVO_SOURCE_DIR) + "/docs/tuvo.1");
    for (const std::string option :
         {"--drive", "--printer", "--rows", "--cwd-file", "--headless", "--keys", "--keys-file",
          "--dump", "--dump-attrs", "--key-log", "--trash", "--no-trash", "--help", "--version"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
        std::string roff;
        for (const char c : option) {
            if (c == '-') roff += '\\';
            roff += c;
        }
        EXPECT_NE(manual.find(roff), std::string::npos) << option << " is not in the manual";
    }
    for (const std::string line : {"TUVO_DRIVES", "TUVO_PRINTER", "TUVO_CWD_FILE", "TUVO_TRASH",
                                   "XDG_DATA_HOME", "man tuvo"})
        EXPECT_NE(help.out.find(line), std::string::npos) << line;
    // The typed-ahead keys of a key script, in the help, the manual and the README.
    const std::string readme = read_file(std::string(TUVO_SOURCE_DIR) + "/README.md");
    EXPECT_NE(help.out.find("{~KEY}"), std::string::npos) << help.out;
    EXPECT_NE(manual.find("{~Ctrl+C}"), std::string::npos);
    EXPECT_NE(readme.find("`{~KEY}`"), std::string::npos);
}

// Only words that begin with "--", and -h, are options: any other word that begins
// with "-" starts the command, as it did in the DOS command tail.
TEST(ProgramOptions, AWordWithASingleDashStartsTheCommand) {
    TempDir dir;
    dir.write("A.TXT", "a");
    dir.write("B.BAK", "b");
    dir.write("README.TXT", "r");
    struct Case {
        std::vector<std::string> args;  // after the drive
        int exit_code;
        std::vector<std::string> shown;   // lines that must be on standard output
        std::vector<std::string> absent;  // texts that must not be
    };
    const Case cases[] = {
        // The excludes-filter ???????? matches every name: the command's own answer.
        {{"-*.BAK/SD"}, 1, {"X25-No file meets selection criteria"}, {}},
        {{"-RE/SD"}, 0, {"A       .TXT", "B       .BAK"}, {"README"}},
        {{"-5+3/MA"}, 0, {"-2"}, {}},
        // Words after the command are the command's, even those that look like options.
        {{"-5+3/MA", "--help"}, 1, {"X18-Base must range from 2 to 16"}, {"usage:"}},
        {{"--rows", "25", "-2*3/MA"}, 0, {"-6"}, {}},
        {{"-h", "1+1/MA"}, 0, {"usage:"}, {}},
    };
    for (const Case& c : cases) {
        RunOptions options = drive_c_options(dir);
        options.args.insert(options.args.end(), c.args.begin(), c.args.end());
        options.headless = false;
        options.dump = false;
        const RunResult r = run_tuvo(options);
        const std::string shown = c.args.front() + " " + c.args.back();
        EXPECT_EQ(r.exit_code, c.exit_code) << shown << "\n" << r.out << r.err;
        EXPECT_EQ(r.err, "") << shown;
        for (const std::string& line : c.shown)
            EXPECT_NE(r.out.find(line), std::string::npos) << shown << ": " << line << "\n"
                                                           << r.out;
        for (const std::string& text : c.absent)
            EXPECT_EQ(r.out.find(text), std::string::npos) << shown << ": " << text << "\n"
                                                           << r.out;
    }
}

// Without the "--" an argument that starts with a dash is taken for an option, as -x is in the
// first test. After it, -5/MA is a command, and its result stands in the first row.
TEST(ProgramOptions, DoubleDashLetsACommandBeginWithADash) {
    TempDir dir;
    const RunResult r = run_tuvo(
        {.args = {"--drive", "C=" + dir.path().string(), "--", "-5/MA"}, .cwd = dir.path()});
    EXPECT_EQ(r.rows().front(), "-5");
}

TEST(ProgramOptions, CwdFileHoldsTheLastDirectoryOwnerOnly) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "sub" / "deep");
    const std::string cwd_file = (dir.path() / "cwd").string();
    const RunResult r =
        run_tuvo({.args = {"--drive", "C=" + dir.path().string(), "--cwd-file", cwd_file},
                  .keys = "CD \\SUB\\DEEP{Enter}{Alt+F10}",
                  .cwd = dir.path()});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // The keys say \SUB\DEEP while the host directories are in lower case. The file must hold the
    // host's spelling of the whole path, with no line end after it, since the comparison is exact.
    EXPECT_EQ(read_file(cwd_file), (dir.path() / "sub" / "deep").string());
    const auto perms = std::filesystem::status(cwd_file).permissions();
    // Equality rather than a test for single bits: one more bit for the group or for others, or an
    // execute bit, fails it.
    EXPECT_EQ(perms, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // The option lasts over the chain to tuvo.ov1 and back, and the directory a
    // shell command left is the one written.
    const std::string chained = (dir.path() / "cwd-chained").string();
    const RunResult through_overlay =
        run_tuvo({.args = {"--drive", "C=" + dir.path().string(), "--cwd-file", chained},
                  .keys = "=TVSMAL{Enter}cd sub && true{Enter}{Alt+F10}",
                  .cwd = dir.path()});
    EXPECT_EQ(through_overlay.exit_code, 0) << through_overlay.err;
    EXPECT_EQ(read_file(chained), (dir.path() / "sub").string()) << through_overlay.dump;

    // The variable does the same; a one-shot run writes the directory it ended in.
    const std::string from_variable = (dir.path() / "cwd2").string();
    // The run starts in sub, below the root of drive C, so a file that held the drive's root would
    // fail. The result is not kept because only the file matters.
    run_tuvo({.args = {"--drive", "C=" + dir.path().string(), "1+1/MA"},
              .env = {"TUVO_CWD_FILE=" + from_variable},
              .cwd = dir.path() / "sub"});
    EXPECT_EQ(read_file(from_variable), (dir.path() / "sub").string());
}

TEST(ProgramOptions, CwdFileThatCannotBeWrittenIsSaidAndChangesNothing) {
    TempDir dir;
    // The directory "missing" is never created, so opening the file for writing has to fail.
    const std::string cwd_file = (dir.path() / "missing" / "cwd").string();
    const RunResult r =
        run_tuvo({.args = {"--drive", "C=" + dir.path().string(), "--cwd-file", cwd_file, "1+1/MA"},
                  .cwd = dir.path()});
    EXPECT_NE(r.err.find("cannot write the directory file"), std::string::npos) << r.err;
    // Also false when the parent directory is absent, so this fails only if TUVO made both the
    // directory and the file.
    EXPECT_FALSE(std::filesystem::exists(cwd_file));
}

}  // namespace
}  // namespace tuvo::test
