// TUVO's key events, as the PC keyboard reports them: a character (1-255,
// Ctrl+letter 1-26, Esc 27) or an extended key with its BIOS scan code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tuvo {

struct Key {
    bool extended = false;
    std::uint8_t code = 0;  // the character, or the scan code of an extended key

    // The key of a character.
    static constexpr Key character(std::uint8_t c) { return Key{false, c}; }
    // The extended key of a scan code.
    static constexpr Key ext(std::uint8_t scan_code) { return Key{true, scan_code}; }
    // Whether this is the character c.
    constexpr bool is(std::uint8_t c) const { return !extended && code == c; }
    // Whether this is the extended key of a scan code.
    constexpr bool is_ext(std::uint8_t scan_code) const { return extended && code == scan_code; }

    friend constexpr bool operator==(const Key&, const Key&) = default;
};

// BIOS scan codes of the extended keys TUVO uses.
namespace scan {
inline constexpr std::uint8_t kAltC = 0x2E;
inline constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kIns = 82;
inline constexpr std::uint8_t kDel = 83;
inline constexpr std::uint8_t kCtrlF1 = 94;  // Ctrl+F1..Ctrl+F10 are 94..103
inline constexpr std::uint8_t kCtrlF10 = 103;
inline constexpr std::uint8_t kAltF10 = 113;
inline constexpr std::uint8_t kCtrlLeft = 115;
inline constexpr std::uint8_t kCtrlRight = 116;
inline constexpr std::uint8_t kCtrlEnd = 117;
inline constexpr std::uint8_t kCtrlHome = 119;
// No PC key has this code: it stands for a typed character that code page 437 cannot
// hold (a Cyrillic letter, the euro sign), so that the prompt can refuse it aloud.
inline constexpr std::uint8_t kForeignCharacter = 0xFF;

// The scan code of Fn (1-10).
constexpr std::uint8_t function_key(int n) {
    return static_cast<std::uint8_t>(kF1 + n - 1);
}
// The scan code of Ctrl+Fn (1-10).
constexpr std::uint8_t ctrl_function_key(int n) {
    return static_cast<std::uint8_t>(kCtrlF1 + n - 1);
}

// Further keys the key parser decodes, with the codes the PC keyboard gives
// them, for the programs run in TUVO's terminal; TUVO itself ignores them.
inline constexpr std::uint8_t kNul = 3;  // Ctrl+2, the NUL character
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kAltQ = 16;
inline constexpr std::uint8_t kAltO = 24;
inline constexpr std::uint8_t kAltEnter = 28;
inline constexpr std::uint8_t kAltM = 50;
inline constexpr std::uint8_t kShiftF1 = 84;  // Shift+F1..Shift+F10 are 84..93
inline constexpr std::uint8_t kAltF1 = 104;   // Alt+F1..Alt+F10 are 104..113
inline constexpr std::uint8_t kCtrlPgDn = 118;
inline constexpr std::uint8_t kAlt1 = 120;  // Alt+1..Alt+9, Alt+0 are 120..129
inline constexpr std::uint8_t kAlt0 = 129;
inline constexpr std::uint8_t kAltEquals = 131;
inline constexpr std::uint8_t kCtrlPgUp = 132;
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
inline constexpr std::uint8_t kCtrlUp = 141;
inline constexpr std::uint8_t kCtrlIns = 146;
inline constexpr std::uint8_t kCtrlDel = 147;
inline constexpr std::uint8_t kCtrlTab = 148;
inline constexpr std::uint8_t kAltUp = 152;
inline constexpr std::uint8_t kAltLeft = 155;

// The scan code of Shift+Fn (1-10).
constexpr std::uint8_t shift_function_key(int n) {
    return static_cast<std::uint8_t>(kShiftF1 + n - 1);
}
// The scan code of Alt+Fn (1-10).
constexpr std::uint8_t alt_function_key(int n) {
    return static_cast<std::uint8_t>(kAltF1 + n - 1);
}
}  // namespace scan

// Character codes with a meaning of their own.
namespace ascii {
inline constexpr std::uint8_t kCtrlC = 3;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kCtrlS = 19;
inline constexpr std::uint8_t kCtrlX = 24;
inline constexpr std::uint8_t kCtrlZ = 26;
inline constexpr std::uint8_t kEsc = 27;
inline constexpr std::uint8_t kCtrlBackspace = 127;
}  // namespace ascii

// The name of a key as the key script writes it ("Enter", "Ctrl+F5", "x"); a
// character is its glyph in UTF-8, a key without a name "Char28" or "Scan45".
std::string key_name(Key key);

// The key a script name stands for ("Ctrl+F5", "PgDn", "Ctrl+A", one character,
// "Char28", "Scan45"), if any; names of keys ignore case, single characters do not.
std::optional<Key> key_from_name(std::string_view name);

}  // namespace tuvo
