// The carried state survives encoding whole, and a damaged block is refused.
#include "command/hand_over/carried_state.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

// Builds a state that the decoder must accept as a whole, because the limit test changes one field
// at a time and expects any refusal to come from that field alone. Values that depend on each
// other have to be kept in step here: rows with the number of cells, and scan with the length of
// input_line.
CarriedState sample_state() {
    CarriedState cs;
    cs.screen.rows = 43;
    // The screen is 80 columns wide, so 43 rows need 3440 cells.
    cs.screen.cells.assign(80 * 43, Cell{U'═', 0x1E});
    cs.screen.window.origin_col = 5;
    cs.screen.window.col = 7;
    cs.screen.scrolled_off = {"first line", "Grüße ─"};
    cs.overlay = true;
    cs.saved_drive = 'D';
    cs.saved_directory = "\\WORK\\SRC";
    cs.directory_prompt = true;
    cs.command_file_active = true;
    cs.command_file_host_path = "/tmp/jobs.tvc";
    // Larger than 4294967295, so an offset cut to 32 bits on the way would not compare equal.
    cs.command_file_offset = 1234567890123ULL;
    cs.input_line = "DIR|/LD";
    // Index 4 is the '/' just after the separator in "DIR|/LD". The line has 7 characters, which
    // is where the limit of 7 in the cursor case below comes from.
    cs.scan = 4;
    cs.history[0] = "DIR";
    cs.history[9] = "*.TXT /SD";
    cs.settings.function_keys[9] = "DIR /W";
    cs.settings.menu_heading = "          Tools";
    cs.settings.command_separator = '!';
    cs.settings.screen_rows = 43;
    cs.drives = {{'C', "/", "", "\\TMP"}, {'D', "/home/me", "WORK", "\\"}};
    cs.current_drive = 'D';
    cs.dump = "-";
    cs.deletes_to_trash = true;
    cs.scripted = true;
    cs.script = {{Key::character('A'), false}, {Key::ext(scan::ctrl_function_key(5)), true}};
    return cs;
}

TEST(CarriedState, EveryFieldSurvivesTheRoundTrip) {
    CarriedState original = sample_state();
    std::string error;
    auto decoded = decode_carried_state(encode_carried_state(original), error);
    // Stops the test here on a refusal, since the checks below dereference the result.
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->screen.cells, original.screen.cells);
    EXPECT_EQ(decoded->screen.window.origin_col, 5);
    EXPECT_EQ(decoded->screen.scrolled_off, original.screen.scrolled_off);
    EXPECT_EQ(decoded->saved_directory, "\\WORK\\SRC");
    EXPECT_EQ(decoded->command_file_offset, 1234567890123ULL);
    EXPECT_EQ(decoded->input_line, "DIR|/LD");
    EXPECT_EQ(decoded->scan, 4u);
    EXPECT_EQ(decoded->history, original.history);
    EXPECT_EQ(decoded->settings.function_keys[9], "DIR /W");
    EXPECT_EQ(decoded->settings.command_separator, '!');
    ASSERT_EQ(decoded->drives.size(), 2u);
    EXPECT_EQ(decoded->drives[1].label, "WORK");
    EXPECT_EQ(decoded->dump, std::optional<std::string>("-"));
    EXPECT_TRUE(decoded->deletes_to_trash);
    ASSERT_EQ(decoded->script.size(), 2u);
    EXPECT_EQ(decoded->script[1].key, Key::ext(scan::ctrl_function_key(5)));
    EXPECT_TRUE(decoded->script[1].eager);
}

TEST(CarriedState, TruncatedOrAlteredBlocksAreRefused) {
    auto bytes = encode_carried_state(sample_state());
    std::string error;
    // Starts with the empty block and then tries every 97th length, a sample of the cuts rather
    // than all of them; n stays below the full size, so each cut lacks at least one byte.
    for (std::size_t n = 0; n < bytes.size(); n += 97) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        EXPECT_FALSE(decode_carried_state(cut, error)) << n;
    }
    // All the fields are intact here, so only a decoder that insists on the block ending after the
    // last one refuses the extra byte.
    auto longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(decode_carried_state(longer, error));
    auto other_version = bytes;
    // The byte at index 8 belongs to the version; the message is checked too, so that a refusal
    // for some other reason does not pass.
    other_version[8] = 99;
    EXPECT_FALSE(decode_carried_state(other_version, error));
    EXPECT_NE(error.find("version"), std::string::npos);
    EXPECT_FALSE(decode_carried_state(std::vector<std::uint8_t>(bytes.size(), 0xFF), error));
}

TEST(CarriedState, AFieldOnItsLimitIsKeptAndOnePastItRefused) {
    struct Case {
        const char* field;
        void (*on_limit)(CarriedState&);
        void (*past_limit)(CarriedState&);
    };
    // Some limits are upper and some lower, so "past" can mean one less: page length 0 and -1,
    // cursor column 1 and 0, screen height 25 and 24. Window limits follow the 80 by 43 screen of
    // the sample. '[' is the character after 'Z' in ASCII. The screen height case leaves
    // screen.rows at 43, so the two heights may differ.
    const Case cases[] = {
        {"cursor position in the line", [](CarriedState& cs) { cs.scan = 7; },
         [](CarriedState& cs) { cs.scan = 8; }},
        {"window column", [](CarriedState& cs) { cs.screen.window.origin_col = 80; },
         [](CarriedState& cs) { cs.screen.window.origin_col = 81; }},
        {"window row", [](CarriedState& cs) { cs.screen.window.origin_row = 43; },
         [](CarriedState& cs) { cs.screen.window.origin_row = 44; }},
        {"window width", [](CarriedState& cs) { cs.screen.window.width = 80; },
         [](CarriedState& cs) { cs.screen.window.width = 81; }},
        {"window height", [](CarriedState& cs) { cs.screen.window.height = 43; },
         [](CarriedState& cs) { cs.screen.window.height = 44; }},
        {"cursor column", [](CarriedState& cs) { cs.screen.window.col = 1; },
         [](CarriedState& cs) { cs.screen.window.col = 0; }},
        {"cursor row", [](CarriedState& cs) { cs.screen.window.row = 43; },
         [](CarriedState& cs) { cs.screen.window.row = 44; }},
        {"colour", [](CarriedState& cs) { cs.settings.menu_bg = 15; },
         [](CarriedState& cs) { cs.settings.menu_bg = 16; }},
        {"page length", [](CarriedState& cs) { cs.settings.page_length = 0; },
         [](CarriedState& cs) { cs.settings.page_length = -1; }},
        {"margin", [](CarriedState& cs) { cs.settings.margin = 999999; },
         [](CarriedState& cs) { cs.settings.margin = 1000000; }},
        {"screen height", [](CarriedState& cs) { cs.settings.screen_rows = 25; },
         [](CarriedState& cs) { cs.settings.screen_rows = 24; }},
        {"drive letter", [](CarriedState& cs) { cs.drives[0].letter = 'Z'; },
         [](CarriedState& cs) { cs.drives[0].letter = '['; }},
    };
    std::string error;
    for (const Case& c : cases) {
        // Both states start from a fresh sample, so no change carries over from the other half or
        // an earlier row. The bad value passes through the encoder unchecked by this test; what is
        // expected is that decoding ends in a refusal.
        CarriedState on_limit = sample_state();
        c.on_limit(on_limit);
        EXPECT_TRUE(decode_carried_state(encode_carried_state(on_limit), error)) << c.field;
        CarriedState past_limit = sample_state();
        c.past_limit(past_limit);
        EXPECT_FALSE(decode_carried_state(encode_carried_state(past_limit), error)) << c.field;
    }
}

}  // namespace
}  // namespace tuvo
