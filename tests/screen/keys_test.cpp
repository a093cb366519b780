// Key names: every name of the key script stands for its key, and every key
// has a name that reads back as that key.
#include "screen/keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tuvo {
namespace {

// Checks the lookup in one direction, name to key, against a fixed table, so a changed key code or
// a lost spelling shows up here even if key_name changes along with it.
TEST(KeyNames, EveryScriptNameStandsForItsKey) {
    struct Case {
        const char* name;
        Key key;
    };
    // ScanN and CharN take a decimal code: Scan45 is the extended key 45, Char28 the plain
    // character 28. The lower-case ctrl+f5 row shows that case is ignored there, and é maps to its
    // code page 437 byte, 0x82.
    const Case cases[] = {
        {"Enter", Key::character(ascii::kEnter)},
        {"Esc", Key::character(ascii::kEsc)},
        {"Tab", Key::character(ascii::kTab)},
        {"Backspace", Key::character(ascii::kBackspace)},
        {"Space", Key::character(' ')},
        {"F1", Key::ext(scan::kF1)},
        {"F10", Key::ext(scan::kF10)},
        {"Ctrl+F1", Key::ext(scan::kCtrlF1)},
        {"Ctrl+F10", Key::ext(scan::kCtrlF10)},
        {"Alt+F10", Key::ext(scan::kAltF10)},
        {"Alt+C", Key::ext(scan::kAltC)},
        {"Up", Key::ext(scan::kUp)},
        {"Down", Key::ext(scan::kDown)},
        {"Left", Key::ext(scan::kLeft)},
        {"Right", Key::ext(scan::kRight)},
        {"Home", Key::ext(scan::kHome)},
        {"End", Key::ext(scan::kEnd)},
        {"PgUp", Key::ext(scan::kPgUp)},
        {"PgDn", Key::ext(scan::kPgDn)},
        {"Ins", Key::ext(scan::kIns)},
        {"Del", Key::ext(scan::kDel)},
        {"Ctrl+Left", Key::ext(scan::kCtrlLeft)},
        {"Ctrl+Right", Key::ext(scan::kCtrlRight)},
        {"Ctrl+Home", Key::ext(scan::kCtrlHome)},
        {"Ctrl+End", Key::ext(scan::kCtrlEnd)},
        {"Ctrl+Backspace", Key::character(ascii::kCtrlBackspace)},
        {"Ctrl+A", Key::character(1)},
        {"Ctrl+C", Key::character(ascii::kCtrlC)},
        {"Ctrl+S", Key::character(ascii::kCtrlS)},
        {"Ctrl+Z", Key::character(ascii::kCtrlZ)},
        {"ctrl+f5", Key::ext(scan::ctrl_function_key(5))},
        {"x", Key::character('x')},
        {"é", Key::character(0x82)},
        {"Scan45", Key::ext(45)},
        {"Char28", Key::character(28)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(key_from_name(c.name), c.key) << c.name;
    // Scan256 is one past what the 8-bit code holds, and € has no place in code page 437.
    for (const char* unknown : {"Bogus", "F11", "Ctrl+", "Scan256", "Char", "€", ""})
        EXPECT_FALSE(key_from_name(unknown).has_value()) << unknown;
}

TEST(KeyNames, EveryKeyHasANameThatReadsBack) {
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
    for (int code = 0; code < 256; ++code) {
        for (bool extended : {false, true}) {
            const Key key{extended, static_cast<std::uint8_t>(code)};
            // An unreadable name gives an empty optional, which compares unequal to the key, so it
            // fails here without being dereferenced.
            EXPECT_EQ(key_from_name(key_name(key)), key) << key_name(key);
        }
    }
    // The round trip accepts any name that reads back, so these lines pin the exact spelling
    // chosen.
    EXPECT_EQ(key_name(Key::character(ascii::kBackspace)), "Backspace");
    EXPECT_EQ(key_name(Key::ext(scan::ctrl_function_key(5))), "Ctrl+F5");
    EXPECT_EQ(key_name(Key::character(0xC9)), "╔");
}

}  // namespace
}  // namespace tuvo
