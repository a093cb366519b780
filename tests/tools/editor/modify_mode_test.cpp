// The editor's modify mode through the real program: its keys change only the
// block, the cursor wraps within the block, and cutting the file asks first.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/editor/editor_run.h"

namespace tuvo::test {
namespace {

TEST(Editor, TruncateAsksFirstAndNeedsY) {
    TempDir c;
    c.write("KEEP.BIN", counting_bytes(300));
    const RunResult asked = run_in(c, "KEEP.BIN/EF", "A{Ctrl+Z}");
    EXPECT_EQ(message_row(asked), "Are you sure?");
    run_in(c, "KEEP.BIN/EF", "A{Ctrl+Z}n{Esc}W");
    EXPECT_EQ(c.read("KEEP.BIN"), counting_bytes(300));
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

}  // namespace
}  // namespace tuvo::test
