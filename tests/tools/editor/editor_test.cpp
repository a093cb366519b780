// The hex/ASCII editor through the real program: the screen of a short file,
// writing and truncating, moving and typed addresses, modify mode, the two
// searches, copying from file 2, the filter, printing, the calculator, the
// name prompt and creating file 1, read-only files, a full disk, the 43-line
// screen and Ctrl+F3 of the file list.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "tests/files/file_commands.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;

RunResult run_in(const TempDir& c, const std::string& tail, const std::string& keys,
                 std::vector<std::string> more = {}) {
    RunOptions options;
    options.args = {"--drive", "C=" + c.path().string()};
    options.args.insert(options.args.end(), more.begin(), more.end());
    if (!tail.empty()) options.args.push_back(tail);
    options.keys = keys;
    options.cwd = c.path();
    return run_tuvo(options);
}

std::string row(const RunResult& result, int r) {
    const auto rows = result.rows();
    return static_cast<std::size_t>(r) <= rows.size() ? rows[static_cast<std::size_t>(r - 1)]
                                                      : std::string{};
}

// The text of a row between two screen columns (1-based, inclusive).
std::string cols(const RunResult& result, int r, int first, int last) {
    const std::string text = row(result, r);
    std::string part;
    int col = 1;
    for (std::size_t pos = 0; pos < text.size() && col <= last; ++col) {
        const std::optional<char32_t> ch = cp437::next_utf8(text, pos);
        if (!ch) break;
        if (col >= first) cp437::append_utf8(part, *ch);
    }
    return part;
}

std::string message_row(const RunResult& result) {
    std::string text = cols(result, 7, 3, 79);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string address_of(const RunResult& result, int slot = 1) {
    std::string text = cols(result, 5, slot == 1 ? 12 : 51, slot == 1 ? 37 : 76);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The two hexadecimal digits of a byte of the block as shown.
std::string hex_of(const RunResult& result, int index) {
    const int in_row = index % 16;
    const int col = in_row < 8 ? 13 + 3 * in_row : 39 + 3 * (in_row - 8);
    return cols(result, 9 + index / 16, col, col + 1);
}

std::string counting_bytes(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>('A' + i % 26));
    return bytes;
}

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
    EXPECT_EQ(c.read("SHORT.BIN"), hundred);
    EXPECT_EQ(message_row(cut), "Partial buffer");
    EXPECT_EQ(hex_of(cut, 100), "00");
}

TEST(Editor, TruncateAsksFirstAndNeedsY) {
    TempDir c;
    c.write("KEEP.BIN", counting_bytes(300));
    const RunResult asked = run_in(c, "KEEP.BIN/EF", "A{Ctrl+Z}");
    EXPECT_EQ(message_row(asked), "Are you sure?");
    run_in(c, "KEEP.BIN/EF", "A{Ctrl+Z}n{Esc}W");
    EXPECT_EQ(c.read("KEEP.BIN"), counting_bytes(300));
}

TEST(Editor, MovesAndTypedAddresses) {
    TempDir c;
    c.write("SMALL.BIN", counting_bytes(200));
    c.write("LARGE.BIN", counting_bytes(5000));
    struct Case {
        std::string file;
        std::string keys;
        std::string address;
        std::string message;
    };
    const Case cases[] = {
        {"SMALL.BIN", "{End}", "       0 =0h", "Partial buffer"},
        {"LARGE.BIN", "{End}", "    4744 =1288h", ""},
        {"LARGE.BIN", "100+28{Enter}", "     128 =80h", ""},
        {"LARGE.BIN", "100+28{Enter}16777216{Enter}", "     128 =80h",
         "X10-Must range from 0 to 16777215 decimal"},
        {"LARGE.BIN", "12Q{Enter}", "       0 =0h", "X17-Invalid number - 12Q"},
        {"LARGE.BIN", "{PgDn}{PgDn}{Down}{Right}{PgUp}{Up}{Left}", "     256 =100h", ""},
        {"LARGE.BIN", "{Left}{Up}{PgUp}", "       0 =0h", ""},
        {"LARGE.BIN", "4900{Enter}", "    4900 =1324h", "Partial buffer"},
        {"LARGE.BIN", "6000{Enter}", "    6000 =1770h", "X21-Past end of file"},
        {"LARGE.BIN", "6000{Enter}{Home}", "       0 =0h", ""},
    };
    for (const Case& test : cases) {
        const RunResult result = run_in(c, test.file + "/EF", test.keys);
        EXPECT_EQ(address_of(result), test.address) << test.file << " " << test.keys;
        EXPECT_EQ(message_row(result), test.message) << test.file << " " << test.keys;
    }
    const RunResult moved = run_in(c, "LARGE.BIN/EF", "{End}");
    EXPECT_EQ(hex_of(moved, 0), "4D") << "byte 4744 is 'A' + 4744 mod 26";
}

TEST(Editor, ModifyModeKeysChangeOnlyTheBlock) {
    TempDir c;
    const std::string original = counting_bytes(512);
    c.write("DATA.BIN", original);
    // ASCII: "xy" over bytes 0 and 1; Ctrl+Right repeats "y" into byte 2; Tab to hex and
    // "0g7" stores 07h in byte 3 (g is ignored); Right at 255 wraps to 0 in the same block.
    const RunResult typed =
        run_in(c, "DATA.BIN/EF", "Axy{Ctrl+Right}{Tab}0g7{Up}{Left}{Right}{Right}zz");
    EXPECT_EQ(hex_of(typed, 0), "78");
    EXPECT_EQ(hex_of(typed, 1), "79");
    EXPECT_EQ(hex_of(typed, 2), "79");
    EXPECT_EQ(hex_of(typed, 3), "07");
    EXPECT_EQ(hex_of(typed, 4), "45") << "z z are not hexadecimal digits";
    EXPECT_EQ(cols(typed, 4, 12, 12), "H");
    EXPECT_EQ(address_of(typed), "       0 =0h") << "wrapping keeps the block";
    EXPECT_EQ(c.read("DATA.BIN"), original) << "nothing is written without W";

    // Right at offset 255 comes back to offset 0: the byte typed there is byte 0.
    const RunResult wrapped = run_in(c, "DATA.BIN/EF", "A{Left}{Right}q");
    EXPECT_EQ(hex_of(wrapped, 0), "71");
    EXPECT_EQ(hex_of(wrapped, 255), "56");

    // Ctrl+End fills the rest of the block with the byte before the cursor.
    const RunResult filled = run_in(c, "DATA.BIN/EF", "A{Down}{Ctrl+End}{Esc}W");
    EXPECT_EQ(c.read("DATA.BIN"),
              original.substr(0, 16) + std::string(240, 'P') + original.substr(256));
    EXPECT_EQ(message_row(filled), "Write OK");

    // Ctrl+Home makes the cursor's byte the start of the block, wherever the block is.
    for (const auto& [keys, address] :
         {std::pair<std::string, std::string>{"H{Down}{Right}{Ctrl+Home}", "      17 =11h"},
          {"256{Enter}A{Right}{Right}{Right}{Ctrl+Home}", "     259 =103h"}}) {
        EXPECT_EQ(address_of(run_in(c, "DATA.BIN/EF", keys)), address) << keys;
    }
}

TEST(Editor, ModifyModeCursorWrapsWithinTheBlock) {
    TempDir c;
    const std::string zeros(256, '\0');
    struct Case {
        std::string keys;
        std::vector<std::pair<std::size_t, char>> stored;  // offset and byte
    };
    const Case cases[] = {
        {"A{Up}x{Esc}W", {{240, 'x'}}},               // Up from 0 goes 16 back, to the last row
        {"A{Left}xy{Esc}W", {{255, 'x'}, {0, 'y'}}},  // a byte typed at 255 moves on to 0
    };
    for (const Case& test : cases) {
        c.write("ZERO.BIN", zeros);
        run_in(c, "ZERO.BIN/EF", test.keys);
        std::string expected = zeros;
        for (const auto& [offset, byte] : test.stored)
            expected[offset] = byte;
        EXPECT_TRUE(c.read("ZERO.BIN") == expected) << test.keys;
    }
}

TEST(Editor, TextAndHexSearchFindAcrossBlocks) {
    TempDir c;
    std::string data(40000, '.');
    data.replace(16383, 3, "ABC");  // across the first 16384-byte border
    data.replace(30000, 3, "AXC");
    c.write("FIND.BIN", data);
    for (const std::string& keys : {std::string("TA?C{Enter}"), std::string("S41 3F 43{Enter}")}) {
        const RunResult found = run_in(c, "FIND.BIN/EF", keys);
        EXPECT_EQ(address_of(found), "   16128 =3F00h") << keys;
        EXPECT_EQ(hex_of(found, 255), "41") << keys;
        EXPECT_EQ(cols(found, 4, 12, 12), keys[0] == 'T' ? "A" : "H") << keys;
    }
    // Enter alone searches again from the block after the one on display; the match is
    // found in the block of 256 counted from where the search began.
    const RunResult again = run_in(c, "FIND.BIN/EF", "10{Enter}TA?C{Enter}{Esc}T{Enter}");
    EXPECT_EQ(address_of(again), "   29962 =750Ah");
    EXPECT_EQ(hex_of(again, 38), "41");
    const RunResult typed_again = run_in(c, "FIND.BIN/EF", "TA?C{Enter}{Esc}T");
    EXPECT_EQ(cols(typed_again, 6, 3, 18), "Search for: A?C ");

    const RunResult missing = run_in(c, "FIND.BIN/EF", "100{Enter}TABCD{Enter}");
    EXPECT_EQ(message_row(missing), "X20-String not found");
    EXPECT_EQ(address_of(missing), "     100 =64h");
    // Ctrl+C between two blocks abandons the search where it began.
    const RunResult stopped = run_in(c, "FIND.BIN/EF", "100{Enter}TABCD{Enter}{~Ctrl+C}");
    EXPECT_EQ(message_row(stopped), "");
    EXPECT_EQ(address_of(stopped), "     100 =64h");
    const RunResult bad_hex = run_in(c, "FIND.BIN/EF", "S41 4G{Enter}");
    EXPECT_EQ(message_row(bad_hex), "X39-Invalid hex string");
    EXPECT_EQ(cols(bad_hex, 6, 3, 14), "Search for: ") << "asked again";
}

TEST(Editor, CopyFromFileTwoAtItsPosition) {
    TempDir c;
    c.write("ONE.BIN", std::string(1000, '1'));
    c.write("TWO.BIN", counting_bytes(1000));
    // File 1 at 10, file 2 at 300: "%" copies 300 bytes from file 2's 300 on.
    const RunResult copied =
        run_in(c, "ONE.BIN/EF", "10{Enter}{Tab}TWO.BIN{Enter}300{Enter}C%{Enter}");
    EXPECT_EQ(c.read("ONE.BIN"),
              std::string(10, '1') + counting_bytes(600).substr(300) + std::string(690, '1'));
    EXPECT_EQ(address_of(copied, 1), "     310 =136h");
    EXPECT_EQ(address_of(copied, 2), "     600 =258h");
    EXPECT_EQ(hex_of(copied, 0), "43") << "file 2's block at its new position";

    // A count beyond the end of file 2 copies what there is.
    run_in(c, "ONE.BIN/EF", "990{Enter}{Tab}TWO.BIN{Enter}980{Enter}C1000{Enter}");
    EXPECT_EQ(c.read("ONE.BIN").size(), 1010u);

    const RunResult alone = run_in(c, "ONE.BIN/EF", "C");
    EXPECT_EQ(message_row(alone), "No file 2 open");
    const RunResult zero = run_in(c, "ONE.BIN/EF", "{Tab}TWO.BIN{Enter}C0{Enter}");
    EXPECT_EQ(cols(zero, 6, 42, 50), "Bytes:   ") << "a count of 0 asks again";
}

TEST(Editor, FilterShowsControlCodesAsDotsOrGlyphs) {
    TempDir c;
    c.write("CTRL.BIN", std::string("\x07\x00\x41\x82\x7F", 5));
    EXPECT_EQ(cols(run_in(c, "CTRL.BIN/EF", ""), 9, 64, 68), "..A..");
    EXPECT_EQ(cols(run_in(c, "CTRL.BIN/EF", "F"), 9, 64, 68), "•.Aé⌂");
}

TEST(Editor, PrintMathAndKeySummary) {
    TempDir c;
    c.write("P.BIN", "Hello\x01");
    const fs::path printed = c.path() / "printer.out";
    run_in(c, "P.BIN/EF", "P", {"--printer", printed.string()});
    const std::string out = read_file(printed);
    EXPECT_EQ(out.substr(0, 26), std::string(17, ' ') + "TUVO 6.01");
    EXPECT_NE(out.find("\r\n\r\n\r\n\r\nFile:    C:P.BIN\r\nAddress: 0 =0h\r\n\r\n\r\n\r\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("  0=00h| 48 65 6C 6C 6F 01 00 00   00 00 00 00 00 00 00 00 |Hello...."
                       ".......\r\n 16=10h| "),
              std::string::npos)
        << out;
    EXPECT_EQ(out.back(), '\f');

    EXPECT_EQ(message_row(run_in(c, "P.BIN/EF", "M7/2{Enter}")), "3.5");
    EXPECT_EQ(message_row(run_in(c, "P.BIN/EF", "M255/MA16{Enter}")), "FF");
    EXPECT_EQ(message_row(run_in(c, "P.BIN/EF", "M10/MA17{Enter}")),
              "X18-Base must range from 2 to 16 - 17");

    const RunResult summary = run_in(c, "P.BIN/EF", "{F10}");
    EXPECT_EQ(cols(summary, 9, 19, 20), "╔═");
    EXPECT_EQ(cols(summary, 10, 19, 57), "║ Number or /MA expression - omit '/MA'") << summary.dump;
    EXPECT_NE(row(summary, 17).find("Press any key to continue"), std::string::npos);
    const RunResult modify_summary = run_in(c, "P.BIN/EF", "A{F10}");
    EXPECT_NE(row(modify_summary, 16).find(" ^Z     truncate file"), std::string::npos)
        << modify_summary.dump;
    EXPECT_EQ(run_in(c, "P.BIN/EF", "{F10}x").dump, run_in(c, "P.BIN/EF", "").dump)
        << "the screen under the summary comes back";
}

TEST(Editor, AtShowsTheAsciiTableAndComesBack) {
    TempDir c;
    c.write("X.BIN", "x");
    // F twice clears the prompt and message rows as every command does, and changes nothing.
    const std::string editor = run_in(c, "X.BIN/EF", "FF").dump;
    for (const std::string keys : {"@", "H@"}) {
        const RunResult table = run_in(c, "X.BIN/EF", keys);
        EXPECT_NE(table.dump.find("Dec Hex Char"), std::string::npos) << keys << table.dump;
    }
    EXPECT_EQ(run_in(c, "X.BIN/EF", "@{Esc}").dump, editor);
    const RunResult modify = run_in(c, "X.BIN/EF", "H@{Esc}4");
    EXPECT_EQ(cols(modify, 4, 12, 12), "H") << "still in hexadecimal modify mode";
    EXPECT_EQ(hex_of(modify, 0), "48") << "the first digit typed after the table, over 78";
}

TEST(Editor, NamePromptFindsCreatesAndRefuses) {
    TempDir c;
    c.write("SUB/INNER.BIN", "inner");
    c.write("ABC.BIN", "abc");
    const RunResult wildcard = run_in(c, "", "/EF{Enter}A*.*{Enter}");
    EXPECT_EQ(cols(wildcard, 3, 12, 25), "C:ABC.BIN     ");
    const RunResult directory = run_in(c, "", "/EF{Enter}SUB{Enter}");
    EXPECT_EQ(message_row(directory), "X27-Cannot process directory or volume ID");
    RunOptions labelled;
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
    EXPECT_EQ(message_row(created), "X21-Past end of file");
    const RunResult no_wildcard = run_in(c, "", "/EF{Enter}Q*.BIN{Enter}");
    EXPECT_EQ(message_row(no_wildcard), "X08-No file matching Q*.BIN") << "nothing to create";

    // File 2 is never created; Esc at its name makes file 1 current again.
    const RunResult second = run_in(c, "ABC.BIN/EF", "{Tab}NONE.BIN{Enter}");
    EXPECT_EQ(message_row(second), "X08-No file matching NONE.BIN");
    const RunResult back = run_in(c, "ABC.BIN/EF", "{Tab}{Esc}W");
    EXPECT_EQ(message_row(back), "Write OK");
    EXPECT_EQ(c.read("ABC.BIN").size(), 256u);

    // Esc closes the file and asks again; Esc there leaves with the screen put back.
    const RunResult closed = run_in(c, "ABC.BIN/EF", "{Esc}");
    EXPECT_EQ(cols(closed, 3, 12, 25), "______________");
    EXPECT_EQ(hex_of(closed, 0), "  ");
    const RunResult left = run_in(c, "", "/EF{Enter}ABC.BIN{Enter}{Esc}{Esc}");
    const std::vector<std::string> rows = left.rows();
    ASSERT_GE(rows.size(), 2u) << left.dump;
    EXPECT_EQ(rows[rows.size() - 2], "C}/EF") << left.dump;
    EXPECT_EQ(rows.back(), "C}");
}

TEST(Editor, AFileThatMayNotBeCreatedThereIsAWriteError) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
    TempDir c;
    const fs::path disk = c.path() / "RO";
    fs::create_directories(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0)
        GTEST_SKIP() << "tmpfs cannot be mounted here";
    const RunResult result = run_in(c, "", "/EF{Enter}RO\\NEW.BIN{Enter}Y");
    ::umount2(disk.c_str(), MNT_DETACH);
    EXPECT_EQ(message_row(result), "X15-Write error");
}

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
    SmallDisk disk(c.path() / "FULL");
    if (!disk.mounted()) GTEST_SKIP() << "tmpfs cannot be mounted here";
    const std::string old = counting_bytes(4000);
    c.write("FULL/DATA.BIN", old);
    c.write("SOURCE.BIN", std::string(40000, 's'));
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
    EXPECT_EQ(written.exit_code, 0) << written.err;
    EXPECT_EQ(message_row(written), "X15-Write error");
    EXPECT_TRUE(c.read("DATA.BIN") == old) << "the old length and content";
    EXPECT_EQ(fs::last_write_time(c.path() / "DATA.BIN"), stamp);
}

TEST(Editor, FortyThreeLineScreenKeepsTheRowsBelow) {
    TempDir c;
    c.write("X.BIN", "x");
    std::string keys;
    for (int i = 0; i < 25; ++i)
        keys += std::to_string(i) + "+0/MA{Enter}";
    const RunResult before = run_in(c, "", keys, {"--rows", "43"});
    const RunResult editing = run_in(c, "", keys + "X.BIN/EF{Enter}", {"--rows", "43"});
    EXPECT_NE(row(editing, 25).find("╚═════════╧"), std::string::npos) << editing.dump;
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
    const RunResult edited = run_in(c, "/LD", "{Ctrl+F3}W{Esc}");
    EXPECT_EQ(c.read("A.BIN").size(), 256u);
    EXPECT_NE(row(edited, 6).find("│A       .BIN│     256│"), std::string::npos) << edited.dump;
    EXPECT_NE(row(edited, 6).find("│ Total:  │    2│        1256│"), std::string::npos)
        << edited.dump;
    EXPECT_EQ(run_in(c, "/LD", "{Ctrl+F3}{Esc}").dump, run_in(c, "/LD", "").dump)
        << "the editor ends with its file and the list is back";
}

}  // namespace
}  // namespace tuvo::test
