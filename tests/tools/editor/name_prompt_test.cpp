// The editor's name prompt through the real program: a name looked up as a
// specification, file 1 created on request, and the names it refuses.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/tools/editor/editor_run.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;

// Each run is a fresh program on the same directory, so what one leaves behind the next finds: the
// refusal with n has to come before the Y run creates NEW.BIN.
TEST(Editor, NamePromptFindsCreatesAndRefuses) {
    TempDir c;
    c.write("SUB/INNER.BIN", "inner");
    c.write("ABC.BIN", "abc");
    const RunResult wildcard = run_in(c, "", "/EF{Enter}A*.*{Enter}");
    EXPECT_EQ(cols(wildcard, 3, 12, 25), "C:ABC.BIN     ");
    const RunResult directory = run_in(c, "", "/EF{Enter}SUB{Enter}");
    EXPECT_EQ(message_row(directory), "X27-Cannot process directory or volume ID");
    RunOptions labelled;
    // The drive gets the label WORK and no file has that name, so only the label can match.
    labelled.args = {"--drive", "C=" + c.path().string() + ":WORK"};
    labelled.keys = "/EF{Enter}WORK{Enter}";
    labelled.cwd = c.path();
    EXPECT_EQ(message_row(run_tuvo(labelled)), "X27-Cannot process directory or volume ID");
    const RunResult inner = run_in(c, "", "/EF{Enter}SUB\\INNER.BIN{Enter}");
    EXPECT_EQ(cols(inner, 3, 12, 25), "C:INNER.BIN   ");

    const RunResult offered = run_in(c, "", "/EF{Enter}NEW.BIN{Enter}");
    EXPECT_EQ(message_row(offered), "X08-No file matching NEW.BIN   Create?");
    run_in(c, "", "/EF{Enter}NEW.BIN{Enter}n");
    EXPECT_FALSE(fs::exists(c.path() / "NEW.BIN"));
    const RunResult created = run_in(c, "", "/EF{Enter}NEW.BIN{Enter}Y");
    EXPECT_EQ(c.read("NEW.BIN"), "") << "created empty: nothing written yet";
    // The new file has length 0, so even its first block lies past the end.
    EXPECT_EQ(message_row(created), "X21-Past end of file");
    const RunResult no_wildcard = run_in(c, "", "/EF{Enter}Q*.BIN{Enter}");
    EXPECT_EQ(message_row(no_wildcard), "X08-No file matching Q*.BIN") << "nothing to create";

    // File 2 is never created; Esc at its name makes file 1 current again.
    const RunResult second = run_in(c, "ABC.BIN/EF", "{Tab}NONE.BIN{Enter}");
    EXPECT_EQ(message_row(second), "X08-No file matching NONE.BIN");
    // W acts on the current file; ABC.BIN growing from 3 bytes to a full block of 256 proves that
    // it was file 1.
    const RunResult back = run_in(c, "ABC.BIN/EF", "{Tab}{Esc}W");
    EXPECT_EQ(message_row(back), "Write OK");
    EXPECT_EQ(c.read("ABC.BIN").size(), 256u);

    // Esc closes the file and asks again; Esc there leaves with the screen put back.
    const RunResult closed = run_in(c, "ABC.BIN/EF", "{Esc}");
    EXPECT_EQ(cols(closed, 3, 12, 25), "______________");
    EXPECT_EQ(hex_of(closed, 0), "  ");
    const RunResult left = run_in(c, "", "/EF{Enter}ABC.BIN{Enter}{Esc}{Esc}");
    const std::vector<std::string> rows = left.rows();
    // Checked first because rows.size() - 2 is unsigned and would wrap with fewer than two rows.
    ASSERT_GE(rows.size(), 2u) << left.dump;
    EXPECT_EQ(rows[rows.size() - 2], "C}/EF") << left.dump;
    EXPECT_EQ(rows.back(), "C}");
}

// Permission bits do not stop root, but a read-only mount does, so the editor meets a real failure
// when Y asks it to create the file.
TEST(Editor, AFileThatMayNotBeCreatedThereIsAWriteError) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
    TempDir c;
    const fs::path disk = c.path() / "RO";
    fs::create_directories(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0)
        GTEST_SKIP() << "tmpfs cannot be mounted here";
    // The mount is taken off before c goes out of scope, since a directory cannot be removed while
    // something is mounted on it; the check then needs only the captured screen.
    const RunResult result = run_in(c, "", "/EF{Enter}RO\\NEW.BIN{Enter}Y");
    ::umount2(disk.c_str(), MNT_DETACH);
    EXPECT_EQ(message_row(result), "X15-Write error");
}

}  // namespace
}  // namespace tuvo::test
