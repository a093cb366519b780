// The hex/ASCII editor through the real program as a whole: the screen of a
// short file, writing and truncating it, read-only files, a full disk, the
// 43-line screen and Ctrl+F3 of the file list.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/files/file_commands.h"
#include "tests/support/run_tuvo.h"
#include "tests/tools/editor/editor_run.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;

// Follows one file of 100 bytes through three runs that share it on disk: shown, written as a full
// 256-byte block, then cut back to 100. The order matters, because the cut starts from the 256
// bytes the W run left behind.
TEST(Editor, ShortFileIsPaddedWrittenWholeAndCutBack) {
    TempDir c;
    const std::string hundred = counting_bytes(100);
    c.write("SHORT.BIN", hundred);
    const RunResult shown = run_in(c, "SHORT.BIN/EF", "");
    EXPECT_EQ(cols(shown, 2, 3, 78), "TUVO 6.01" + std::string(59, ' ') + "F10 Help");
    EXPECT_EQ(cols(shown, 4, 3, 76),
              "Command: " + std::string(26, '_') + "    Command: " + std::string(26, '_'));
    EXPECT_EQ(row(shown, 8),
              "╠═ Offset ╤═══════════════════ Hexadecimal ═══════════════════╤════ ASCII ═════╣");
    EXPECT_EQ(row(shown, 25),
              "╚═════════╧═══════════════════════════════════════════════════╧════════════════╝");
    EXPECT_EQ(cols(shown, 3, 12, 25), "C:SHORT.BIN   ");
    EXPECT_EQ(address_of(shown), "       0 =0h");
    EXPECT_EQ(message_row(shown), "Partial buffer");
    EXPECT_EQ(cols(shown, 9, 3, 79),
              "   0=00h│ 41 42 43 44 45 46 47 48   49 4A 4B 4C 4D 4E 4F 50 │ABCDEFGHIJKLMNOP");
    // The test bytes run from A to Z and start again, so offset 99 holds the letter 99 - 3*26 = 21
    // places after A, which is V or 56h.
    EXPECT_EQ(hex_of(shown, 99), "56");
    for (const int index : {100, 101, 255})
        EXPECT_EQ(hex_of(shown, index), "00") << index;
    EXPECT_EQ(cols(shown, 24, 3, 79),
              " 240=F0h│ 00 00 00 00 00 00 00 00   00 00 00 00 00 00 00 00 │................");
    EXPECT_EQ(c.read("SHORT.BIN"), hundred) << "showing writes nothing";

    const RunResult written = run_in(c, "SHORT.BIN/EF", "W");
    EXPECT_EQ(message_row(written), "Write OK");
    EXPECT_EQ(c.read("SHORT.BIN"), hundred + std::string(156, '\0'));

    // Six rows down and three bytes right: offset 99 becomes the last byte.
    const RunResult cut = run_in(c, "SHORT.BIN/EF",
                                 "A{Down}{Down}{Down}{Down}{Down}{Down}{Right}{Right}{Right}"
                                 "{Ctrl+Z}Y");
    // The cut drops the 156 zeros the W run added, so the file equals its first state and its
    // block is partial again.
    EXPECT_EQ(c.read("SHORT.BIN"), hundred);
    EXPECT_EQ(message_row(cut), "Partial buffer");
    EXPECT_EQ(hex_of(cut, 100), "00");
}

// Missing write bits do not stop root, so under root this holds only if the editor checks them
// itself. Three ways to the file are tried: writing the block, cutting, and copying with a second
// file open.
TEST(Editor, ReadOnlyFileIsChangedOnlyInTheBlock) {
    TempDir c;
    const fs::path file = c.write("RO.BIN", counting_bytes(100));
    c.write("OTHER.BIN", "other");
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const RunResult changed = run_in(c, "RO.BIN/EF", "Azz{Esc}W");
    EXPECT_EQ(message_row(changed), "X09-R/O file");
    EXPECT_EQ(hex_of(changed, 0), "7A") << "the block keeps its change";
    EXPECT_EQ(message_row(run_in(c, "RO.BIN/EF", "A{Ctrl+Z}")), "X09-R/O file");
    EXPECT_EQ(message_row(run_in(c, "RO.BIN/EF", "{Tab}OTHER.BIN{Enter}{Tab}C")), "X09-R/O file");
    EXPECT_EQ(c.read("RO.BIN"), counting_bytes(100));
}

TEST(Editor, FullDiskLeavesTheFileAsItWas) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    TempDir c;
    // Mounted before DATA.BIN is written, which would otherwise lie hidden under the mount.
    // Declared after c, it is destroyed before the directory that holds it.
    SmallDisk disk(c.path() / "FULL");
    if (!disk.mounted()) GTEST_SKIP() << "tmpfs cannot be mounted here";
    const std::string old = counting_bytes(4000);
    c.write("FULL/DATA.BIN", old);
    c.write("SOURCE.BIN", std::string(40000, 's'));
    // Filled only once DATA.BIN has its page: the 4000 bytes fit in 4096, while the block written
    // below would end at 3968 + 256 = 4224. SOURCE.BIN lies outside the small disk and takes none
    // of its room.
    disk.fill_leaving(0);
    const auto stamp = fs::last_write_time(c.path() / "FULL/DATA.BIN");
    // The block at 3968 reaches past the page the file has: the disk has no room for it.
    const RunResult written = run_in(c, "C:\\FULL\\DATA.BIN/EF", "3968{Enter}W");
    EXPECT_EQ(message_row(written), "X15-Write error");
    EXPECT_TRUE(c.read("FULL/DATA.BIN") == old) << "the old length and content";
    EXPECT_EQ(fs::last_write_time(c.path() / "FULL/DATA.BIN"), stamp);
    // A copy stops at the first piece that finds no room; that piece is not half written.
    const RunResult copied =
        run_in(c, "C:\\FULL\\DATA.BIN/EF", "{Tab}C:\\SOURCE.BIN{Enter}C40000{Enter}");
    EXPECT_EQ(message_row(copied), "X15-Write error");
    EXPECT_TRUE(c.read("FULL/DATA.BIN") == old) << "the old length and content";
}

// The limit equals the file's length, so 32 bytes of the block at 99968 would fit and 224 would
// not. Those 32 are unchanged, so a partial write of them would show only in the time stamp, which
// is therefore compared too.
TEST(Editor, AFileSizeLimitIsAWriteErrorThatLeavesTheFileAsItWas) {
    TempDir c;
    const std::string old = counting_bytes(100'000);
    c.write("DATA.BIN", old);
    const auto stamp = fs::last_write_time(c.path() / "DATA.BIN");
    RunOptions options = drive_c_options(c);
    options.args.push_back("DATA.BIN/EF");
    // The block at 99968 reaches past the limit.
    options.keys = "99968{Enter}W";
    options.file_size_limit = 100'000;
    const RunResult written = run_tuvo(options);
    // Linux answers a write past the limit with SIGXFSZ, which ends a process by default; exit
    // code 0 shows that the editor carried on to its message.
    EXPECT_EQ(written.exit_code, 0) << written.err;
    EXPECT_EQ(message_row(written), "X15-Write error");
    EXPECT_TRUE(c.read("DATA.BIN") == old) << "the old length and content";
    EXPECT_EQ(fs::last_write_time(c.path() / "DATA.BIN"), stamp);
}

TEST(Editor, FortyThreeLineScreenKeepsTheRowsBelow) {
    TempDir c;
    c.write("X.BIN", "x");
    std::string keys;
    // Each command has a different number, so a row that moved by one would not match by chance.
    for (int i = 0; i < 25; ++i)
        keys += std::to_string(i) + "+0/MA{Enter}";
    const RunResult before = run_in(c, "", keys, {"--rows", "43"});
    const RunResult editing = run_in(c, "", keys + "X.BIN/EF{Enter}", {"--rows", "43"});
    EXPECT_NE(row(editing, 25).find("╚═════════╧"), std::string::npos) << editing.dump;
    // Were the rows below the editor blank, the comparison would prove nothing.
    EXPECT_FALSE(row(before, 30).empty()) << before.dump;
    // Enter after the command moved the lines up by one before the editor began.
    for (int r = 26; r < 42; ++r)
        EXPECT_EQ(row(editing, r), row(before, r + 1)) << r;
    EXPECT_EQ(row(editing, 42), "C}X.BIN/EF");
}

TEST(Editor, CtrlF3EditsTheListedFileAndRefreshesItsEntry) {
    TempDir c;
    c.write("A.BIN", "short");
    c.write("B.BIN", std::string(1000, 'b'));
    const RunResult editing = run_in(c, "/LD", "{Ctrl+F3}");
    EXPECT_EQ(cols(editing, 3, 12, 25), "C:A.BIN       ");
    // W stores the 5-byte file as a full block, so the entry must become 256 and the total 256 +
    // 1000 = 1256.
    const RunResult edited = run_in(c, "/LD", "{Ctrl+F3}W{Esc}");
    EXPECT_EQ(c.read("A.BIN").size(), 256u);
    EXPECT_NE(row(edited, 6).find("│A       .BIN│     256│"), std::string::npos) << edited.dump;
    EXPECT_NE(row(edited, 6).find("│ Total:  │    2│        1256│"), std::string::npos)
        << edited.dump;
    // Both runs start with A.BIN already at 256 bytes, so equal screens show that opening and
    // leaving without W changes nothing in the list.
    EXPECT_EQ(run_in(c, "/LD", "{Ctrl+F3}{Esc}").dump, run_in(c, "/LD", "").dump)
        << "the editor ends with its file and the list is back";
}

}  // namespace
}  // namespace tuvo::test
