// The key decoder: a small state machine over the terminal's bytes, and the
// tables that say which sequence is which key and which BIOS scan code each key
// gives with each modifier.
#include "screen/key_parser.h"

#include <algorithm>
#include <array>

#include "platform/cp437.h"

namespace tuvo {
namespace {

// Modifier bits as xterm encodes them: the parameter m is 1 + these bits.
constexpr int kShift = key_modifier::kShift;
constexpr int kAlt = key_modifier::kAlt;
constexpr int kCtrl = key_modifier::kCtrl;
constexpr int kMeta = 8;

// The keys that have scan codes of their own.
// clang-format off
enum class Named : std::uint8_t {
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    home, up, pg_up, left, right, end, down, pg_dn, ins, del, back_tab,
};
// clang-format on

// The BIOS scan codes of a key alone and with Shift, Ctrl and Alt (0: none).
struct ScanCodes {
    Named key;
    std::uint8_t plain, shift, ctrl, alt;
};

constexpr ScanCodes kScanCodes[] = {
    {Named::f1, 59, 84, 94, 104},     {Named::f2, 60, 85, 95, 105},
    {Named::f3, 61, 86, 96, 106},     {Named::f4, 62, 87, 97, 107},
    {Named::f5, 63, 88, 98, 108},     {Named::f6, 64, 89, 99, 109},
    {Named::f7, 65, 90, 100, 110},    {Named::f8, 66, 91, 101, 111},
    {Named::f9, 67, 92, 102, 112},    {Named::f10, 68, 93, 103, 113},
    {Named::f11, 133, 135, 137, 139}, {Named::f12, 134, 136, 138, 140},
    {Named::home, 71, 71, 119, 151},  {Named::up, 72, 72, 141, 152},
    {Named::pg_up, 73, 73, 132, 153}, {Named::left, 75, 75, 115, 155},
    {Named::right, 77, 77, 116, 157}, {Named::end, 79, 79, 117, 159},
    {Named::down, 80, 80, 145, 160},  {Named::pg_dn, 81, 81, 118, 161},
    {Named::ins, 82, 82, 146, 162},   {Named::del, 83, 83, 147, 163},
    {Named::back_tab, 15, 15, 0, 0},
};

// CSI n ~ (xterm, VTE, Konsole, tmux; 7 and 8 from rxvt; 11-14 from older xterms and rxvt;
// 25-34 rxvt's and the Linux console's Shift+F3 to Shift+F10, whose Shift+F1 and Shift+F2
// are the same as F11 and F12).
struct NumberedKey {
    int number;
    Named key;
    int modifiers;
};

constexpr NumberedKey kTildeKeys[] = {
    {1, Named::home, 0},      {2, Named::ins, 0},      {3, Named::del, 0},
    {4, Named::end, 0},       {5, Named::pg_up, 0},    {6, Named::pg_dn, 0},
    {7, Named::home, 0},      {8, Named::end, 0},      {11, Named::f1, 0},
    {12, Named::f2, 0},       {13, Named::f3, 0},      {14, Named::f4, 0},
    {15, Named::f5, 0},       {17, Named::f6, 0},      {18, Named::f7, 0},
    {19, Named::f8, 0},       {20, Named::f9, 0},      {21, Named::f10, 0},
    {23, Named::f11, 0},      {24, Named::f12, 0},     {25, Named::f3, kShift},
    {26, Named::f4, kShift},  {28, Named::f5, kShift}, {29, Named::f6, kShift},
    {31, Named::f7, kShift},  {32, Named::f8, kShift}, {33, Named::f9, kShift},
    {34, Named::f10, kShift},
};

// The final byte of CSI n ~ and rxvt's forms that carry the modifier in it.
struct ModifyingFinal {
    char final_byte;
    int modifiers;
};

constexpr ModifyingFinal kNumberedFinals[] = {
    {'~', 0}, {'^', kCtrl}, {'$', kShift}, {'@', kCtrl | kShift}};

// CSI [1;m] letter and SS3 [m] letter; SS3 a-d are rxvt's Ctrl+arrows.
struct LetterKey {
    char final_byte;
    Named key;
    int modifiers;
};

constexpr LetterKey kCsiLetters[] = {
    {'A', Named::up, 0},   {'B', Named::down, 0}, {'C', Named::right, 0},    {'D', Named::left, 0},
    {'H', Named::home, 0}, {'F', Named::end, 0},  {'P', Named::f1, 0},       {'Q', Named::f2, 0},
    {'R', Named::f3, 0},   {'S', Named::f4, 0},   {'Z', Named::back_tab, 0},
};

// st's editing keys while keypad-transmit mode is off: each sends the control
// sequence that does its job on a terminal (Del deletes a character, Ins sets
// insert mode, Ctrl+End erases to the end of the screen). The bare CSI P is
// Del, not F1: only CSI 1;m P reports F1, and with a modifier.
struct EditingSequence {
    char final_byte;
    int parameter;  // -1: none
    Named key;
    int modifiers;
};

constexpr EditingSequence kEditingSequences[] = {
    {'P', -1, Named::del, 0},     {'M', -1, Named::del, kCtrl},  {'K', 2, Named::del, kShift},
    {'h', 4, Named::ins, 0},      {'L', -1, Named::ins, kCtrl},  {'l', 4, Named::ins, kShift},
    {'J', -1, Named::end, kCtrl}, {'K', -1, Named::end, kShift}, {'J', 2, Named::home, kShift},
};

constexpr LetterKey kSs3Letters[] = {
    {'A', Named::up, 0},        {'B', Named::down, 0},     {'C', Named::right, 0},
    {'D', Named::left, 0},      {'H', Named::home, 0},     {'F', Named::end, 0},
    {'P', Named::f1, 0},        {'Q', Named::f2, 0},       {'R', Named::f3, 0},
    {'S', Named::f4, 0},        {'a', Named::up, kCtrl},   {'b', Named::down, kCtrl},
    {'c', Named::right, kCtrl}, {'d', Named::left, kCtrl},
};

// The Linux console's function keys: CSI [ A to CSI [ E.
constexpr LetterKey kLinuxConsoleLetters[] = {
    {'A', Named::f1, 0}, {'B', Named::f2, 0}, {'C', Named::f3, 0},
    {'D', Named::f4, 0}, {'E', Named::f5, 0},
};

// The numeric keypad in application mode: SS3 letter for a character.
struct KeypadKey {
    char final_byte;
    std::uint8_t character;
};

constexpr KeypadKey kSs3Keypad[] = {
    {'M', ascii::kEnter}, {'X', '='}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'},
    {'n', '.'},           {'o', '/'}, {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'},
    {'t', '4'},           {'u', '5'}, {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'},
};

// The rows of the PC keyboard whose Alt keys have scan codes: a row's keys
// have consecutive codes from the first one.
struct AltRow {
    std::string_view keys;
    std::uint8_t first_scan_code;
};

constexpr AltRow kAltRows[] = {
    {"1234567890-=", 120}, {"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};

// The scan code of Alt with a typed character, if the PC keyboard has one.
std::optional<std::uint8_t> alt_scan_code(std::uint8_t byte) {
    char c = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
    for (const AltRow& row : kAltRows) {
        std::size_t at = row.keys.find(c);
        if (at != std::string_view::npos) {
            return static_cast<std::uint8_t>(row.first_scan_code + at);
        }
    }
    return std::nullopt;
}

// Keys that CSI code;m u (fixterms, kitty, tmux's extended keys) and xterm's
// CSI 27;m;code ~ report by their character where the PC keyboard gives the
// modified key a code of its own; the Backspace key is reported as 127.
struct ModifiedCharacter {
    int code;
    Key plain, shift, ctrl, alt;
};

constexpr ModifiedCharacter kModifiedCharacters[] = {
    {ascii::kTab, Key::character(ascii::kTab), Key::ext(15), Key::ext(148), Key::ext(165)},
    {ascii::kEnter, Key::character(ascii::kEnter), Key::character(ascii::kEnter),
     Key::character(ascii::kLineFeed), Key::ext(28)},
    {ascii::kEsc, Key::character(ascii::kEsc), Key::character(ascii::kEsc),
     Key::character(ascii::kEsc), Key::ext(1)},
    {0x7F, Key::character(ascii::kBackspace), Key::character(ascii::kBackspace),
     Key::character(ascii::kCtrlBackspace), Key::ext(14)},
};

// The modifier bits of an xterm modifier parameter (1 or absent: none; Meta counts as Alt).
int modifier_bits(int parameter) {
    if (parameter < 2) return 0;
    int bits = (parameter - 1) & (kShift | kAlt | kCtrl | kMeta);
    if (bits & kMeta) bits = (bits & ~kMeta) | kAlt;
    return bits;
}

std::optional<Key> named_key(Named key, int modifiers) {
    const auto* codes = std::find_if(std::begin(kScanCodes), std::end(kScanCodes),
                                     [key](const ScanCodes& c) { return c.key == key; });
    if (codes == std::end(kScanCodes)) return std::nullopt;
    std::uint8_t code = codes->plain;
    if (modifiers & kCtrl) {
        code = codes->ctrl;
    } else if (modifiers & kAlt) {
        code = codes->alt;
    } else if (modifiers & kShift) {
        code = codes->shift;
    }
    return Key::ext(code != 0 ? code : codes->plain);
}

// The key of a typed character from A0h up: its code page 437 byte, or the foreign
// character when the code page lacks it or holds it only as the glyph of a control code
// (a typed ☺ is not Ctrl+A).
Key key_of_character(char32_t ch) {
    const std::optional<std::uint8_t> byte = cp437::from_unicode(ch);
    if (byte && *byte >= 0x20 && *byte != 0x7F) return Key::character(*byte);
    return Key::ext(scan::kForeignCharacter);
}

// The key of a character reported with modifiers, if TUVO has one for it.
std::optional<Key> modified_character(int code, int modifiers) {
    const auto* special =
        std::find_if(std::begin(kModifiedCharacters), std::end(kModifiedCharacters),
                     [code](const ModifiedCharacter& m) { return m.code == code; });
    if (special != std::end(kModifiedCharacters)) {
        if (modifiers & kCtrl) return special->ctrl;
        if (modifiers & kAlt) return special->alt;
        if (modifiers & kShift) return special->shift;
        return special->plain;
    }
    const bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
    if (letter && (modifiers & kCtrl))
        return Key::character(static_cast<std::uint8_t>(code & 0x1F));
    if (code < 0x80 && (modifiers & kAlt)) {
        if (std::optional<std::uint8_t> scan = alt_scan_code(static_cast<std::uint8_t>(code))) {
            return Key::ext(*scan);
        }
    }
    if (letter && (modifiers & kShift) && code >= 'a') {
        return Key::character(static_cast<std::uint8_t>(code - 'a' + 'A'));
    }
    if (code >= 0x20 && code < 0x7F) return Key::character(static_cast<std::uint8_t>(code));
    if (code >= 0xA0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
        return key_of_character(static_cast<char32_t>(code));
    }
    return std::nullopt;
}

template <typename Table>
auto find_final(const Table& table, std::uint8_t final_byte) {
    return std::find_if(std::begin(table), std::end(table), [final_byte](const auto& entry) {
        return static_cast<std::uint8_t>(entry.final_byte) == final_byte;
    });
}

// The editing sequence of a final byte and its parameters, if it is one.
const EditingSequence* editing_sequence(std::uint8_t final_byte, int param_count,
                                        int first_parameter) {
    if (param_count > 1) return nullptr;
    const int parameter = param_count == 0 ? -1 : first_parameter;
    for (const EditingSequence& sequence : kEditingSequences) {
        if (static_cast<std::uint8_t>(sequence.final_byte) == final_byte &&
            sequence.parameter == parameter) {
            return &sequence;
        }
    }
    return nullptr;
}

constexpr std::uint8_t kEscByte = 0x1B;
constexpr std::uint8_t kDelByte = 0x7F;
constexpr int kLargestParameter = 9999;

// The longest colour answer taken, "12;" included ("12;rgb:ffff/ffff/ffff" has 21 bytes).
constexpr std::size_t kLongestColourAnswer = 40;

bool is_hex_digit(char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// Whether text is a colour as X11 writes it: rgb:R/G/B with 1 to 4 hex digits each,
// or # and 3, 6, 9 or 12 hex digits. Nothing else is sent back to the terminal.
bool is_colour_specification(std::string_view text) {
    if (text.starts_with('#')) {
        text.remove_prefix(1);
        return !text.empty() && text.size() <= 12 && text.size() % 3 == 0 &&
               std::all_of(text.begin(), text.end(), is_hex_digit);
    }
    if (!text.starts_with("rgb:")) return false;
    text.remove_prefix(4);
    for (int part = 0; part < 3; ++part) {
        std::size_t digits = 0;
        while (digits < text.size() && is_hex_digit(text[digits]))
            ++digits;
        if (digits == 0 || digits > 4) return false;
        text.remove_prefix(digits);
        if (part < 2) {
            if (!text.starts_with('/')) return false;
            text.remove_prefix(1);
        }
    }
    return text.empty();
}

}  // namespace

KeyParser::KeyParser(std::uint8_t erase_byte)
    : erase_byte_(erase_byte == ascii::kBackspace ? ascii::kBackspace : kDelByte) {}

void KeyParser::feed(std::string_view bytes) {
    for (char c : bytes)
        feed(static_cast<std::uint8_t>(c));
}

void KeyParser::feed(std::uint8_t byte) {
    switch (state_) {
        case State::ground:
            ground(byte);
            break;
        case State::escape:
            escape(byte);
            break;
        case State::double_escape:
            double_escape(byte);
            break;
        case State::csi:
            csi(byte);
            break;
        case State::ss3:
            ss3(byte);
            break;
        case State::utf8:
            utf8(byte);
            break;
        case State::osc:
            osc(byte);
            break;
        case State::osc_escape:
            osc_escape(byte);
            break;
    }
}

std::optional<Key> KeyParser::next() {
    if (std::optional<TypedKey> typed = next_typed()) return typed->key;
    return std::nullopt;
}

std::optional<TypedKey> KeyParser::next_typed() {
    if (keys_.empty()) return std::nullopt;
    TypedKey typed = keys_.front();
    keys_.pop_front();
    return typed;
}

void KeyParser::timeout_elapsed() {
    const Key esc = Key::character(ascii::kEsc);
    switch (state_) {
        case State::escape:
            emit(esc);
            break;
        case State::double_escape:
            emit(esc);
            emit(esc);
            break;
        case State::ss3:
            if (sequence_bytes_ == 0) {
                if (alt_prefix_) emit(esc);
                emit(Key::ext(*alt_scan_code('o')));
            }
            break;
        case State::csi:
            if (sequence_bytes_ == 0) {
                if (alt_prefix_) emit(esc);
                emit(esc);
                emit(Key::character('['));
            }
            break;
        case State::ground:
        case State::utf8:
        case State::osc:
        case State::osc_escape:
            break;
    }
    state_ = State::ground;
}

void KeyParser::emit(Key key, int modifiers, bool keypad, std::uint8_t typed_character) {
    keys_.push_back(TypedKey{key, modifiers, keypad, typed_character});
}

void KeyParser::ground(std::uint8_t byte) {
    if (byte == kEscByte) {
        state_ = State::escape;
    } else if (byte == ascii::kBackspace || byte == kDelByte) {
        emit(Key::character(byte == erase_byte_ ? ascii::kBackspace : ascii::kCtrlBackspace));
    } else if (byte == '\r' || byte == '\n') {
        emit(Key::character(ascii::kEnter));
    } else if (byte == 0) {
        emit(Key::ext(3));  // Ctrl+@ on the PC keyboard
    } else if (byte < 0x80) {
        emit(Key::character(byte));
    } else if (byte >= 0xC2 && byte <= 0xDF) {
        code_point_ = byte & 0x1Fu;
        smallest_ = 0x80;
        continuation_left_ = 1;
        state_ = State::utf8;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        code_point_ = byte & 0x0Fu;
        smallest_ = 0x800;
        continuation_left_ = 2;
        state_ = State::utf8;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        code_point_ = byte & 0x07u;
        smallest_ = 0x10000;
        continuation_left_ = 3;
        state_ = State::utf8;
    }
    // Other bytes of 80h and above cannot start a UTF-8 character: dropped.
}

void KeyParser::utf8(std::uint8_t byte) {
    if ((byte & 0xC0u) != 0x80u) {
        abandon_and_reread(byte);
        return;
    }
    code_point_ = (code_point_ << 6) | (byte & 0x3Fu);
    if (--continuation_left_ > 0) return;
    state_ = State::ground;
    bool valid = code_point_ >= smallest_ && code_point_ <= 0x10FFFF &&
                 !(code_point_ >= 0xD800 && code_point_ <= 0xDFFF);
    // C1 control codes are no typed characters.
    if (!valid || code_point_ < 0xA0) return;
    emit(key_of_character(code_point_));
}

void KeyParser::start_sequence(State state, bool alt) {
    state_ = state;
    alt_prefix_ = alt;
    unknown_ = false;
    linux_console_ = false;
    private_marker_ = false;
    sequence_bytes_ = 0;
    param_count_ = 0;
    std::fill(std::begin(params_), std::end(params_), 0);
}

void KeyParser::escape(std::uint8_t byte) {
    if (byte == '[') {
        start_sequence(State::csi, false);
    } else if (byte == ']' && awaiting_colour_) {
        state_ = State::osc;
        osc_text_.clear();
    } else if (byte == 'O') {
        start_sequence(State::ss3, false);
    } else if (byte == kEscByte) {
        state_ = State::double_escape;
    } else if (std::optional<std::uint8_t> scan = alt_scan_code(byte)) {
        state_ = State::ground;
        emit(Key::ext(*scan), kAlt, false, byte);
    } else {
        state_ = State::ground;
        emit(Key::character(ascii::kEsc));
        ground(byte);
    }
}

void KeyParser::double_escape(std::uint8_t byte) {
    if (byte == '[') {
        start_sequence(State::csi, true);
    } else if (byte == 'O') {
        start_sequence(State::ss3, true);
    } else {
        emit(Key::character(ascii::kEsc));
        state_ = State::escape;
        escape(byte);
    }
}

bool KeyParser::take_parameter_byte(std::uint8_t byte) {
    if (byte >= '0' && byte <= '9') {
        if (param_count_ == 0) param_count_ = 1;
        int& parameter = params_[param_count_ - 1];
        if (parameter > kLargestParameter) {
            unknown_ = true;
        } else {
            parameter = parameter * 10 + (byte - '0');
        }
        return true;
    }
    if (byte == ';') {
        if (param_count_ == 0) param_count_ = 1;
        if (param_count_ == kMaxParams) {
            unknown_ = true;
        } else {
            ++param_count_;
        }
        return true;
    }
    if (byte >= 0x20 && byte <= 0x3F) {
        unknown_ = true;  // sub-parameters, private markers, intermediates
        return true;
    }
    return false;
}

void KeyParser::abandon_and_reread(std::uint8_t byte) {
    state_ = State::ground;
    ground(byte);
}

void KeyParser::csi(std::uint8_t byte) {
    bool first = sequence_bytes_ == 0;
    if (sequence_bytes_ < 2) ++sequence_bytes_;
    if (first && byte == '[') {
        linux_console_ = true;
    } else if (first && byte == '?') {
        private_marker_ = true;
        unknown_ = true;
    } else if (linux_console_ && byte >= 0x20 && byte <= 0x7E) {
        finish_csi(byte);
    } else if (byte == '$') {
        finish_csi(byte);  // rxvt ends its Shift forms with "$"
    } else if (take_parameter_byte(byte)) {
        return;
    } else if (byte >= 0x40 && byte <= 0x7E) {
        finish_csi(byte);
    } else {
        abandon_and_reread(byte);
    }
}

void KeyParser::osc(std::uint8_t byte) {
    if (byte == 0x07) {
        finish_osc();
    } else if (byte == kEscByte) {
        state_ = State::osc_escape;
    } else if (osc_text_.size() < kLongestColourAnswer) {
        osc_text_ += static_cast<char>(byte);
    } else {
        abandon_and_reread(byte);  // too long for a colour answer: no answer at all
    }
}

void KeyParser::osc_escape(std::uint8_t byte) {
    if (byte == '\\') {
        finish_osc();
    } else {
        // Not the string's end: the command was cut off, and a new sequence begins.
        state_ = State::escape;
        escape(byte);
    }
}

void KeyParser::finish_osc() {
    state_ = State::ground;
    constexpr std::string_view kCursorColour = "12;";
    if (osc_text_.starts_with(kCursorColour)) {
        std::string colour = osc_text_.substr(kCursorColour.size());
        if (is_colour_specification(colour)) {
            colour_answer_ = std::move(colour);
            awaiting_colour_ = false;
        }
    }
    osc_text_.clear();
}

void KeyParser::ss3(std::uint8_t byte) {
    if (sequence_bytes_ < 2) ++sequence_bytes_;
    if (take_parameter_byte(byte)) return;
    if (byte >= 0x40 && byte <= 0x7E) {
        finish_ss3(byte);
    } else {
        abandon_and_reread(byte);
    }
}

int KeyParser::modifiers_of_letter_form() const {
    // CSI 1;m letter; older terminals sent SS3 m letter and CSI m letter.
    if (param_count_ >= 2) return modifier_bits(params_[1]);
    if (param_count_ == 1) return modifier_bits(params_[0]);
    return 0;
}

void KeyParser::finish_csi(std::uint8_t final_byte) {
    state_ = State::ground;
    if (private_marker_ && final_byte == 'c') device_attributes_answered_ = true;
    if (unknown_) return;
    int modifiers = alt_prefix_ ? kAlt : 0;
    std::optional<Key> key;
    if (linux_console_) {
        if (auto it = find_final(kLinuxConsoleLetters, final_byte);
            it != std::end(kLinuxConsoleLetters)) {
            key = named_key(it->key, modifiers);
        }
    } else if (final_byte == 'u') {
        if (param_count_ == 0 || param_count_ > 2) return;
        modifiers |= modifier_bits(params_[1]);
        key = modified_character(params_[0], modifiers);
    } else if (final_byte == '~' && param_count_ == 3 && params_[0] == 27) {
        modifiers |= modifier_bits(params_[1]);
        key = modified_character(params_[2], modifiers);
    } else if (auto fin = find_final(kNumberedFinals, final_byte);
               fin != std::end(kNumberedFinals)) {
        if (param_count_ == 0 || param_count_ > 2) return;
        if (param_count_ == 2) modifiers |= modifier_bits(params_[1]);
        modifiers |= fin->modifiers;
        int number = params_[0];
        auto it = std::find_if(std::begin(kTildeKeys), std::end(kTildeKeys),
                               [number](const NumberedKey& k) { return k.number == number; });
        if (it != std::end(kTildeKeys)) {
            modifiers |= it->modifiers;
            key = named_key(it->key, modifiers);
        }
    } else if (const EditingSequence* editing =
                   editing_sequence(final_byte, param_count_, params_[0])) {
        modifiers |= editing->modifiers;
        key = named_key(editing->key, modifiers);
    } else if (auto it = find_final(kCsiLetters, final_byte); it != std::end(kCsiLetters)) {
        if (param_count_ > 2) return;
        modifiers |= it->modifiers | modifiers_of_letter_form();
        key = named_key(it->key, modifiers);
    }
    if (key) emit(*key, modifiers);
}

void KeyParser::finish_ss3(std::uint8_t final_byte) {
    state_ = State::ground;
    if (unknown_ || param_count_ > 2) return;
    if (auto pad = find_final(kSs3Keypad, final_byte); pad != std::end(kSs3Keypad)) {
        emit(Key::character(pad->character), modifiers_of_letter_form(), true);
    } else if (auto it = find_final(kSs3Letters, final_byte); it != std::end(kSs3Letters)) {
        int modifiers = (alt_prefix_ ? kAlt : 0) | it->modifiers | modifiers_of_letter_form();
        if (std::optional<Key> key = named_key(it->key, modifiers)) emit(*key, modifiers);
    }
}

}  // namespace tuvo
