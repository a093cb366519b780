// The installed program: cmake --install into a staging directory with a
// prefix of its own, then the installed tuvo run from elsewhere, its overlay
// and its documents in place, nothing outside the prefix; and the tuvo-cd
// shell functions following TUVO's last directory in a real shell.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {
namespace fs = std::filesystem;

// Runs a shell command line; its standard output, and its status in `status`.
std::string shell_output(const std::string& command, int& status) {
    std::string out;
    // popen hands the text to the shell, so paths in it need quoted(). Only standard output is
    // read; a caller that wants the error output as well adds 2>&1.
    FILE* pipe = ::popen(command.c_str(), "r");
    // Here status keeps the value the caller gave it, which is why callers start it at -1.
    if (pipe == nullptr) return out;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    // Reads to the end of the output before pclose, so a command that writes more than the pipe
    // holds can finish.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    const int raw = ::pclose(pipe);
    // The raw value is a wait status: an exit with 3 gives 3, an end by a signal gives -1.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// Nothing is special to the shell between single quotes except the quote itself, which is written
// by closing, adding an escaped quote and opening again: it's becomes 'it'\''s'. The result can be
// quoted once more, as the tests do when they pass a whole script to bash -c.
std::string quoted(const std::string& text) {
    std::string q = "'";
    for (const char c : text) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// Installs once for the whole suite; its tests share the result through the static members and
// only read the staged tree. A failed installation is just recorded here, so each test has to
// assert installed_ first and show the log.
class InstalledProgram : public ::testing::Test {
  protected:
    // DESTDIR is put in front of the absolute prefix, so the files land in the staging directory
    // and not in the real /opt. kPrefix goes into the command unquoted and must stay free of
    // blanks and shell characters.
    static void SetUpTestSuite() {
        stage_ = new TempDir;
        int status = -1;
        log_ = new std::string(shell_output(
            "DESTDIR=" + quoted(stage_->path().string()) + " " + quoted(TUVO_CMAKE_COMMAND) +
                " --install " + quoted(TUVO_BUILD_DIR) + " --prefix " + kPrefix + " 2>&1",
            status));
        installed_ = status == 0;
    }
    static void TearDownTestSuite() {
        delete stage_;
        delete log_;
    }
    // relative_path() drops the leading slash. Joining an absolute path would discard the staging
    // directory and yield the real /opt/tuvo-staged.
    static fs::path root() { return stage_->path() / fs::path(kPrefix).relative_path(); }

    static constexpr const char* kPrefix = "/opt/tuvo-staged";
    // Pointers, so that the directory is made when the suite starts and removed after its last
    // test, not at program start and exit.
    static inline TempDir* stage_ = nullptr;
    static inline std::string* log_ = nullptr;
    static inline bool installed_ = false;
};

TEST_F(InstalledProgram, PutsEveryFileUnderThePrefix) {
    ASSERT_TRUE(installed_) << *log_;
    for (const std::string file :
         {"bin/tuvo", "libexec/tuvo/tuvo", "libexec/tuvo/tuvo.ov1", "share/man/man1/tuvo.1.gz",
          "share/doc/tuvo/README.md", "share/doc/tuvo/STD.TVC", "share/doc/tuvo/tuvo-cd.sh",
          "share/doc/tuvo/tuvo-cd.fish"}) {
        EXPECT_TRUE(fs::exists(root() / file)) << file;
    }
    EXPECT_TRUE(fs::is_symlink(root() / "bin/tuvo"));
    // The link is relative, so it leads to the program inside the staging directory as well as at
    // the final place.
    EXPECT_EQ(fs::read_symlink(root() / "bin/tuvo"), "../libexec/tuvo/tuvo");
    for (auto it = fs::recursive_directory_iterator(stage_->path()); it != fs::end(it); ++it) {
        const fs::path relative = fs::relative(it->path(), stage_->path());
        const std::string prefix = fs::path(kPrefix).relative_path().string();
        const std::string shown = relative.string();
        // An entry passes if its path starts with the prefix, or if it is a directory on the way
        // there: opt is the beginning of opt/tuvo-staged.
        const bool inside = shown.rfind(prefix, 0) == 0 || prefix.rfind(shown, 0) == 0;
        EXPECT_TRUE(inside) << shown << " lies outside the prefix";
    }
}

TEST_F(InstalledProgram, RunsOneShotAndShellCommandsFromElsewhere) {
    ASSERT_TRUE(installed_) << *log_;
    TempDir work;
    work.write("NOTE.TXT", "hello\r\n");
    const std::string program = (root() / "bin/tuvo").string();
    // The program is started through the link in bin, with the command as an argument and no keys.
    const RunResult one_shot = run_tuvo({.args = {"--drive", "C=" + work.path().string(), "6*7/MA"},
                                         .cwd = work.path(),
                                         .program = program});
    EXPECT_EQ(one_shot.exit_code, 0) << one_shot.err;
    ASSERT_FALSE(one_shot.rows().empty());
    EXPECT_EQ(one_shot.rows().front(), "42");

    // Overlay mode chains to the installed tuvo.ov1 and back.
    const RunResult shell = run_tuvo({.args = {"--drive", "C=" + work.path().string()},
                                      .keys = "=TVSMAL{Enter}echo through-the-overlay{Enter}",
                                      .cwd = work.path(),
                                      .program = program});
    EXPECT_EQ(shell.exit_code, 0) << shell.err;
    // The line feeds on both sides tell the command's output from the typed line that contains the
    // same words.
    EXPECT_NE(shell.dump.find("\nthrough-the-overlay\n"), std::string::npos) << shell.dump;
    // Without its overlay the program reports X41 and still runs the command, so the output alone
    // would not prove that the overlay was found.
    EXPECT_EQ(shell.dump.find("X41"), std::string::npos) << shell.dump;

    // The example settings file runs as a command file.
    fs::copy_file(root() / "share/doc/tuvo/STD.TVC", work.path() / "EXAMPLE.TVC");
    const RunResult example = run_tuvo({.args = {"--drive", "C=" + work.path().string()},
                                        .keys = "EXAMPLE/XC{Enter}",
                                        .cwd = work.path(),
                                        .program = program});
    // These two searches catch messages whose number begins with 0 or 1.
    EXPECT_EQ(example.dump.find("X0"), std::string::npos) << example.dump;
    EXPECT_EQ(example.dump.find("X1"), std::string::npos) << example.dump;
}

// A shell with the tuvo-cd functions of the source tree and this build's tuvo first on PATH.
std::string shell_setup(const std::string& functions, const fs::path& temporary) {
    // The text ends in a separator so that the caller can append its own commands. TMPDIR points
    // to a directory of the test's own, where a file left behind is easy to see.
    return "export PATH=" + quoted(fs::path(TUVO_BINARY).parent_path().string()) +
           ":/usr/bin:/bin; export TMPDIR=" + quoted(temporary.string()) + "; . " +
           quoted(std::string(TUVO_SOURCE_DIR) + "/docs/shell/" + functions) + "; ";
}

TEST(CdOnExit, BashFollowsTheDirectoryTuvoEndedIn) {
    TempDir work, temporary;
    fs::create_directories(work.path() / "sub");
    int status = -1;
    // The last pwd is the calling shell's, not TUVO's. What TUVO prints is thrown away, so the
    // result is that single line.
    const std::string pwd = shell_output(
        "bash -c " + quoted(shell_setup("tuvo-cd.sh", temporary.path()) + "cd " +
                            quoted(work.path().string()) +
                            " && tuvo-cd --headless --drive C=" + quoted(work.path().string()) +
                            " --keys 'CD \\SUB{Enter}{Alt+F10}' >/dev/null; pwd"),
        status);
    EXPECT_EQ(pwd, (work.path() / "sub").string() + "\n");
    EXPECT_TRUE(fs::is_empty(temporary.path())) << "a temporary file was left";
}

TEST(CdOnExit, BashStaysWhereItWasWhenTuvoIsKilled) {
    TempDir work, temporary;
    fs::create_directories(work.path() / "sub");
    // TUVO waits inside a shell command that never ends by itself; once that
    // command runs as TUVO's child, the terminating signal is sent. (The
    // pattern's "\\." keeps it from matching the text of this very script.)
    const std::string killer = "( for i in $(seq 400); do pid=$(pgrep -f -- 'cwd-file " +
                               temporary.path().string() +
                               "/tuvo-cd\\.'); [ -n \"$pid\" ] && pgrep -P $pid >/dev/null && "
                               "{ kill -TERM $pid; break; }; sleep 0.05; done ) & ";
    int status = -1;
    // CD \SUB comes first, so TUVO's directory differs from the shell's when the signal arrives.
    // The wait lets the background loop end before pwd.
    const std::string pwd = shell_output(
        "bash -c " + quoted(shell_setup("tuvo-cd.sh", temporary.path()) + "cd " +
                            quoted(work.path().string()) + " || exit 1; " + killer +
                            "tuvo-cd --headless --drive C=" + quoted(work.path().string()) +
                            " --keys 'CD \\SUB{Enter}sleep 60{Enter}' >/dev/null; wait; pwd"),
        status);
    EXPECT_EQ(pwd, work.path().string() + "\n");
    EXPECT_TRUE(fs::is_empty(temporary.path())) << "a temporary file was left";
}

TEST(CdOnExit, FishFollowsTheDirectoryTuvoEndedIn) {
    int status = -1;
    shell_output("command -v fish >/dev/null", status);
    if (status != 0) GTEST_SKIP() << "fish is not installed";
    TempDir work, temporary;
    fs::create_directories(work.path() / "sub");
    // fish takes PATH as a list parted by blanks and, unlike bash, reads two backslashes in single
    // quotes as one, hence the doubled ones before SUB.
    const std::string script =
        "set -x PATH " + quoted(fs::path(TUVO_BINARY).parent_path().string()) +
        " /usr/bin /bin; set -x TMPDIR " + quoted(temporary.path().string()) + "; source " +
        quoted(std::string(TUVO_SOURCE_DIR) + "/docs/shell/tuvo-cd.fish") + "; cd " +
        quoted(work.path().string()) +
        "; and tuvo-cd --headless --drive C=" + quoted(work.path().string()) +
        " --keys 'CD \\\\SUB{Enter}{Alt+F10}' >/dev/null; pwd";
    // With -N fish reads no configuration, so the user's own settings cannot change the result.
    const std::string pwd = shell_output("fish -N -c " + quoted(script), status);
    EXPECT_EQ(pwd, (work.path() / "sub").string() + "\n");
    EXPECT_TRUE(fs::is_empty(temporary.path())) << "a temporary file was left";
}

}  // namespace
}  // namespace tuvo::test
