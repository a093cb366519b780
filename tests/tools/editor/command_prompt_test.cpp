// The editor's Command prompt through the real program: the moves and the typed
// addresses.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/editor/editor_run.h"

namespace tuvo::test {
namespace {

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
    // A block is 256 bytes. {End} shows the last full one, 5000 - 256 = 4744, or stays at 0 when
    // the file is shorter. From 4900 only 100 bytes are left, hence the partial buffer. An address
    // past the end is still taken, while one out of range leaves the position at 128. In the long
    // run of moves Up and Left undo Down and Right, and PgUp undoes one PgDn, which leaves 256.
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
    // 4744 = 182 * 26 + 12, so the first byte shown is 'A' + 12 = 'M', 4D in hex.
    const RunResult moved = run_in(c, "LARGE.BIN/EF", "{End}");
    EXPECT_EQ(hex_of(moved, 0), "4D") << "byte 4744 is 'A' + 4744 mod 26";
}

}  // namespace
}  // namespace tuvo::test
