// The commands of the editor's immediate keys through the real program: the two
// searches, the copy from file 2, printing, the calculator, the key summary and
// the ASCII table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/tools/editor/editor_run.h"

namespace tuvo::test {
namespace {

namespace fs = std::filesystem;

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

}  // namespace
}  // namespace tuvo::test
