// The names of keys as the key script and the key log write them, from one table.
#include "screen/keys.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/cp437.h"
#include "platform/text.h"

namespace tuvo {
namespace {

// Translates between keys and their script names through one table that is searched in both
// directions. key_name takes the first entry with an equal key, key_from_name the first with a
// matching name, so several names may lead to one key but a key is written in one way. Keys
// outside the table are written as their glyph or as "Char" or "Scan" with a decimal code, and
// numbered_key reads those two forms back.
struct KeyName {
    std::string_view name;
    Key key;
};

constexpr Key ch(std::uint8_t c) {
    return Key::character(c);
}
constexpr Key ext(std::uint8_t scan_code) {
    return Key::ext(scan_code);
}

// Where two names stand for one key (Backspace and Ctrl+H), the first one names it.
constexpr std::array<KeyName, 68> kKeyNames = {{
    {"Enter", ch(ascii::kEnter)},
    {"Esc", ch(ascii::kEsc)},
    {"Tab", ch(ascii::kTab)},
    {"Backspace", ch(ascii::kBackspace)},
    {"Space", ch(' ')},
    {"Ctrl+Backspace", ch(ascii::kCtrlBackspace)},
    {"F1", ext(scan::function_key(1))},
    {"F2", ext(scan::function_key(2))},
    {"F3", ext(scan::function_key(3))},
    {"F4", ext(scan::function_key(4))},
    {"F5", ext(scan::function_key(5))},
    {"F6", ext(scan::function_key(6))},
    {"F7", ext(scan::function_key(7))},
    {"F8", ext(scan::function_key(8))},
    {"F9", ext(scan::function_key(9))},
    {"F10", ext(scan::function_key(10))},
    {"Ctrl+F1", ext(scan::ctrl_function_key(1))},
    {"Ctrl+F2", ext(scan::ctrl_function_key(2))},
    {"Ctrl+F3", ext(scan::ctrl_function_key(3))},
    {"Ctrl+F4", ext(scan::ctrl_function_key(4))},
    {"Ctrl+F5", ext(scan::ctrl_function_key(5))},
    {"Ctrl+F6", ext(scan::ctrl_function_key(6))},
    {"Ctrl+F7", ext(scan::ctrl_function_key(7))},
    {"Ctrl+F8", ext(scan::ctrl_function_key(8))},
    {"Ctrl+F9", ext(scan::ctrl_function_key(9))},
    {"Ctrl+F10", ext(scan::ctrl_function_key(10))},
    {"Alt+F10", ext(scan::kAltF10)},
    {"Alt+C", ext(scan::kAltC)},
    {"Up", ext(scan::kUp)},
    {"Down", ext(scan::kDown)},
    {"Left", ext(scan::kLeft)},
    {"Right", ext(scan::kRight)},
    {"Home", ext(scan::kHome)},
    {"End", ext(scan::kEnd)},
    {"PgUp", ext(scan::kPgUp)},
    {"PgDn", ext(scan::kPgDn)},
    {"Ins", ext(scan::kIns)},
    {"Del", ext(scan::kDel)},
    {"Ctrl+Left", ext(scan::kCtrlLeft)},
    {"Ctrl+Right", ext(scan::kCtrlRight)},
    {"Ctrl+Home", ext(scan::kCtrlHome)},
    {"Ctrl+End", ext(scan::kCtrlEnd)},
    {"Ctrl+A", ch(1)},
    {"Ctrl+B", ch(2)},
    {"Ctrl+C", ch(3)},
    {"Ctrl+D", ch(4)},
    {"Ctrl+E", ch(5)},
    {"Ctrl+F", ch(6)},
    {"Ctrl+G", ch(7)},
    {"Ctrl+H", ch(8)},
    {"Ctrl+I", ch(9)},
    {"Ctrl+J", ch(10)},
    {"Ctrl+K", ch(11)},
    {"Ctrl+L", ch(12)},
    {"Ctrl+M", ch(13)},
    {"Ctrl+N", ch(14)},
    {"Ctrl+O", ch(15)},
    {"Ctrl+P", ch(16)},
    {"Ctrl+Q", ch(17)},
    {"Ctrl+R", ch(18)},
    {"Ctrl+S", ch(19)},
    {"Ctrl+T", ch(20)},
    {"Ctrl+U", ch(21)},
    {"Ctrl+V", ch(22)},
    {"Ctrl+W", ch(23)},
    {"Ctrl+X", ch(24)},
    {"Ctrl+Y", ch(25)},
    {"Ctrl+Z", ch(26)},
}};

// "Char28" or "Scan45": the numbered form of a key without a name of its own.
std::optional<Key> numbered_key(std::string_view name) {
    // The prefix decides the extended flag: "Char28" is character 28, "Scan45" the extended key
    // 45.
    for (const auto& [prefix, extended] :
         {std::pair<std::string_view, bool>{"Char", false}, {"Scan", true}}) {
        // The name must be longer than the prefix, so "Char" alone is no key.
        if (name.size() <= prefix.size() || !same_name(name.substr(0, prefix.size()), prefix))
            continue;
        const auto digits = name.substr(prefix.size());
        unsigned value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The digits must fill the rest of the name and fit a byte: "Scan45x", "Scan-1" and
        // "Scan256" all give no key.
        if (error != std::errc{} || end != digits.data() + digits.size() || value > 255) return {};
        return Key{extended, static_cast<std::uint8_t>(value)};
    }
    return std::nullopt;
}

}  // namespace

// The comparison includes the extended flag, which keeps codes apart that both kinds use: extended
// 68 is "F10", character 68 is "D".
std::string key_name(Key key) {
    for (const auto& entry : kKeyNames) {
        if (entry.key == key) return std::string(entry.name);
    }
    // Keys without a name of their own: the scan code or the character code in decimal.
    if (key.extended) return "Scan" + std::to_string(key.code);
    // The table names the codes 1 to 27, so this is reached by 0 and by 28 to 31.
    if (key.code < 0x20) return "Char" + std::to_string(key.code);
    std::string glyph;
    cp437::append_utf8(glyph, cp437::to_unicode(key.code));
    return glyph;
}

std::optional<Key> key_from_name(std::string_view name) {
    std::size_t pos = 0;
    // A name that is a single character is settled before the table, which keeps "a" and "A"
    // different keys. "Up" decodes to "U" with one byte left over and goes on to the table.
    if (const auto scalar = cp437::next_utf8(name, pos); scalar && pos == name.size()) {
        if (const auto byte = cp437::from_unicode(*scalar)) return Key::character(*byte);
        return std::nullopt;
    }
    // Second names work here as well: "Ctrl+M" gives character 13, the key that key_name writes as
    // "Enter".
    for (const auto& entry : kKeyNames) {
        if (same_name(entry.name, name)) return entry.key;
    }
    return numbered_key(name);
}

}  // namespace tuvo
