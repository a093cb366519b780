// The key decoder: the sequences of xterm, VTE, Konsole, tmux, rxvt and the
// Linux console, the ESC timeout, the erase byte, split input and garbage.
#include "screen/key_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tuvo {
namespace {

// Decodes the bytes as if the line then fell silent: the timeout is reported before any key is
// taken, so a lone ESC or half a sequence is settled too. Tests about the waiting itself use a
// KeyParser directly.
std::vector<Key> decode(std::string_view bytes, std::uint8_t erase = 0x7F) {
    KeyParser parser(erase);
    parser.feed(bytes);
    parser.timeout_elapsed();
    std::vector<Key> keys;
    while (std::optional<Key> key = parser.next())
        keys.push_back(*key);
    return keys;
}

// The prefix is needed because the same number can be two keys: ext 28 is Alt+Enter, while chr 28
// is a control character.
std::string describe(const std::vector<Key>& keys) {
    std::string out;
    for (Key k : keys)
        out += (k.extended ? "ext " : "chr ") + std::to_string(k.code) + "; ";
    return out;
}

// bytes ends at its first NUL, so the NUL key cannot stand in such a table and has a test of its
// own.
struct SequenceCase {
    const char* bytes;
    Key key;
};

constexpr Key ext(std::uint8_t code) {
    return Key::ext(code);
}
constexpr Key chr(std::uint8_t code) {
    return Key::character(code);
}

TEST(KeyParser, EachTerminalSequenceGivesItsKey) {
    const SequenceCase cases[] = {
        // F1-F4: SS3 (xterm, VTE, Konsole, tmux), CSI n ~ (rxvt, old xterm), CSI letter,
        // Linux console.
        {"\x1bOP", ext(scan::function_key(1))},
        {"\x1bOQ", ext(scan::function_key(2))},
        {"\x1bOR", ext(scan::function_key(3))},
        {"\x1bOS", ext(scan::function_key(4))},
        {"\x1b[11~", ext(scan::function_key(1))},
        {"\x1b[14~", ext(scan::function_key(4))},
        {"\x1b[S", ext(scan::function_key(4))},
        {"\x1b[[A", ext(scan::function_key(1))},
        {"\x1b[[E", ext(scan::function_key(5))},
        // F5-F10.
        {"\x1b[15~", ext(scan::function_key(5))},
        {"\x1b[17~", ext(scan::function_key(6))},
        {"\x1b[18~", ext(scan::function_key(7))},
        {"\x1b[19~", ext(scan::function_key(8))},
        {"\x1b[20~", ext(scan::function_key(9))},
        {"\x1b[21~", ext(scan::kF10)},
        {"\x1b[23~", ext(scan::kF11)},
        {"\x1b[24~", ext(scan::kF12)},
        // Ctrl+F1-F10: xterm forms, old SS3 m letter, rxvt's "^".
        {"\x1b[1;5P", ext(scan::ctrl_function_key(1))},
        {"\x1b[1;5Q", ext(scan::ctrl_function_key(2))},
        {"\x1b[1;5R", ext(scan::ctrl_function_key(3))},
        {"\x1b[1;5S", ext(scan::ctrl_function_key(4))},
        {"\x1b[15;5~", ext(scan::ctrl_function_key(5))},
        {"\x1b[17;5~", ext(scan::ctrl_function_key(6))},
        {"\x1b[18;5~", ext(scan::ctrl_function_key(7))},
        {"\x1b[19;5~", ext(scan::ctrl_function_key(8))},
        {"\x1b[20;5~", ext(scan::ctrl_function_key(9))},
        {"\x1b[21;5~", ext(scan::kCtrlF10)},
        {"\x1bO5P", ext(scan::ctrl_function_key(1))},
        {"\x1bO1;5S", ext(scan::ctrl_function_key(4))},
        {"\x1b[11^", ext(scan::ctrl_function_key(1))},
        {"\x1b[21^", ext(scan::kCtrlF10)},
        {"\x1b[1;13P", ext(scan::ctrl_function_key(1))},  // Ctrl+Meta
        {"\x1b[1;6P", ext(scan::ctrl_function_key(1))},   // Ctrl+Shift
        // Alt+F10 and the other modifiers of the function keys.
        {"\x1b[21;3~", ext(scan::kAltF10)},
        {"\x1b[21;9~", ext(scan::kAltF10)},    // Meta
        {"\x1b\x1b[21~", ext(scan::kAltF10)},  // ESC prefix
        {"\x1b[1;3P", ext(scan::alt_function_key(1))},
        {"\x1b[1;2P", ext(scan::shift_function_key(1))},
        {"\x1b[21;2~", ext(scan::shift_function_key(10))},
        {"\x1b[21$", ext(scan::shift_function_key(10))},
        {"\x1b[21@", ext(scan::kCtrlF10)},
        // Arrows, plain and in application cursor mode.
        {"\x1b[A", ext(scan::kUp)},
        {"\x1b[B", ext(scan::kDown)},
        {"\x1b[C", ext(scan::kRight)},
        {"\x1b[D", ext(scan::kLeft)},
        {"\x1bOA", ext(scan::kUp)},
        {"\x1bOB", ext(scan::kDown)},
        {"\x1bOC", ext(scan::kRight)},
        {"\x1bOD", ext(scan::kLeft)},
        {"\x1b[1;2D", ext(scan::kLeft)},  // Shift+Left is Left on the PC keyboard
        // Ctrl+arrows: xterm, old CSI m letter, rxvt.
        {"\x1b[1;5C", ext(scan::kCtrlRight)},
        {"\x1b[1;5D", ext(scan::kCtrlLeft)},
        {"\x1b[5D", ext(scan::kCtrlLeft)},
        {"\x1bOc", ext(scan::kCtrlRight)},
        {"\x1bOd", ext(scan::kCtrlLeft)},
        {"\x1b[1;5A", ext(scan::kCtrlUp)},
        {"\x1b[1;3D", ext(scan::kAltLeft)},
        {"\x1b\x1b[D", ext(scan::kAltLeft)},
        // Home and End in every form.
        {"\x1b[H", ext(scan::kHome)},
        {"\x1b[F", ext(scan::kEnd)},
        {"\x1bOH", ext(scan::kHome)},
        {"\x1bOF", ext(scan::kEnd)},
        {"\x1b[1~", ext(scan::kHome)},
        {"\x1b[4~", ext(scan::kEnd)},
        {"\x1b[7~", ext(scan::kHome)},
        {"\x1b[8~", ext(scan::kEnd)},
        {"\x1b[1;5H", ext(scan::kCtrlHome)},
        {"\x1b[1;5F", ext(scan::kCtrlEnd)},
        {"\x1b[7^", ext(scan::kCtrlHome)},
        {"\x1b[8^", ext(scan::kCtrlEnd)},
        {"\x1b[1;5~", ext(scan::kCtrlHome)},
        // Ins, Del, PgUp, PgDn.
        {"\x1b[2~", ext(scan::kIns)},
        {"\x1b[3~", ext(scan::kDel)},
        {"\x1b[5~", ext(scan::kPgUp)},
        {"\x1b[6~", ext(scan::kPgDn)},
        {"\x1b[5;5~", ext(scan::kCtrlPgUp)},
        {"\x1b[6;5~", ext(scan::kCtrlPgDn)},
        {"\x1b[3;5~", ext(scan::kCtrlDel)},
        // Shift+Tab, the application keypad.
        {"\x1b[Z", ext(scan::kShiftTab)},
        {"\x1bOM", chr(ascii::kEnter)},
        {"\x1bOp", chr('0')},
        {"\x1bOk", chr('+')},
        // Alt+letters and digits: the PC keyboard's Alt scan codes.
        {"\x1b"
         "c",
         ext(scan::kAltC)},
        {"\x1b"
         "C",
         ext(scan::kAltC)},
        {"\x1bq", ext(scan::kAltQ)},
        {"\x1bm", ext(scan::kAltM)},
        {"\x1b"
         "1",
         ext(scan::kAlt1)},
        {"\x1b"
         "0",
         ext(scan::kAlt0)},
        {"\x1b=", ext(scan::kAltEquals)},
        // Keys reported by their character: CSI code;m u and CSI 27;m;code ~.
        {"\x1b[9;5u", ext(scan::kCtrlTab)},
        {"\x1b[9;2u", ext(scan::kShiftTab)},
        {"\x1b[127;5u", chr(ascii::kCtrlBackspace)},
        {"\x1b[127u", chr(ascii::kBackspace)},
        {"\x1b[13;3u", ext(scan::kAltEnter)},
        {"\x1b[99;5u", chr(ascii::kCtrlC)},
        {"\x1b[99;3u", ext(scan::kAltC)},
        {"\x1b[97;2u", chr('A')},
        {"\x1b[65;2u", chr('A')},
        {"\x1b[27;2;97~", chr('A')},
        {"\x1b[27;2;65~", chr('A')},
        {"\x1b[233u", chr(0x82)},
        {"\x1b[27;5;99~", chr(ascii::kCtrlC)},
        {"\x1b[27;2;9~", ext(scan::kShiftTab)},
        // Single bytes.
        {"\r", chr(ascii::kEnter)},
        {"\n", chr(ascii::kEnter)},
        {"\t", chr(ascii::kTab)},
        {"\x01", chr(1)},
        {"\x03", chr(ascii::kCtrlC)},
        {"\x13", chr(ascii::kCtrlS)},
        {"\x1a", chr(ascii::kCtrlZ)},
        {"\x1c", chr(28)},
        {"~", chr('~')},
        {" ", chr(' ')},
        // UTF-8 characters with a code page 437 byte.
        {"\xc3\xa9", chr(0x82)},      // é
        {"\xc3\x9f", chr(0xE1)},      // ß
        {"\xe2\x95\x94", chr(0xC9)},  // ╔
        {"\xc2\xa0", chr(0xFF)},      // no-break space
    };
    for (const SequenceCase& c : cases) {
        std::vector<Key> keys = decode(c.bytes);
        ASSERT_EQ(keys.size(), 1u) << testing::PrintToString(c.bytes) << ": " << describe(keys);
        EXPECT_EQ(keys[0], c.key) << testing::PrintToString(c.bytes) << ": " << describe(keys);
    }
}

// st and rxvt-unicode send some keys differently with keypad-transmit mode on
// and off; each form must give the key, never another one (st's Del outside
// the mode is CSI P, which is not F1).
TEST(KeyParser, StAndRxvtUnicodeKeysDecodeInBothKeypadModes) {
    struct ModeCase {
        const char* terminal;
        const char* key;
        const char* keypad_transmit;
        const char* normal;
        Key expected;
    };
    const ModeCase cases[] = {
        {"st", "Del", "\x1b[3~", "\x1b[P", ext(scan::kDel)},
        {"st", "Ins", "\x1b[2~", "\x1b[4h", ext(scan::kIns)},
        {"st", "Ctrl+End", "\x1b[1;5F", "\x1b[J", ext(scan::kCtrlEnd)},
        {"st", "Shift+End", "\x1b[1;2F", "\x1b[K", ext(scan::kEnd)},
        {"st", "Ctrl+Del", "\x1b[3;5~", "\x1b[M", ext(scan::kCtrlDel)},
        {"st", "Ctrl+Ins", "\x1b[2;5~", "\x1b[L", ext(scan::kCtrlIns)},
        {"st", "Shift+Del", "\x1b[3;2~", "\x1b[2K", ext(scan::kDel)},
        {"st", "Shift+Ins", "\x1b[2;2~", "\x1b[4l", ext(scan::kIns)},
        {"st", "Home", "\x1b[1~", "\x1b[H", ext(scan::kHome)},
        {"st", "Shift+Home", "\x1b[1;2H", "\x1b[2J", ext(scan::kHome)},
        {"st", "End", "\x1b[4~", "\x1b[4~", ext(scan::kEnd)},
        {"st", "Up", "\x1bOA", "\x1b[A", ext(scan::kUp)},
        {"st", "Ctrl+Home", "\x1b[1;5H", "\x1b[1;5H", ext(scan::kCtrlHome)},
        {"st", "F1", "\x1bOP", "\x1bOP", ext(scan::kF1)},
        {"st", "Ctrl+F1", "\x1b[1;5P", "\x1b[1;5P", ext(scan::ctrl_function_key(1))},
        {"st", "keypad Enter", "\x1bOM", "\r", chr(ascii::kEnter)},
        {"rxvt-unicode", "Del", "\x1b[3~", "\x1b[3~", ext(scan::kDel)},
        {"rxvt-unicode", "Home", "\x1b[7~", "\x1b[7~", ext(scan::kHome)},
        {"rxvt-unicode", "Ctrl+End", "\x1b[8^", "\x1b[8^", ext(scan::kCtrlEnd)},
        {"rxvt-unicode", "Ctrl+Left", "\x1bOd", "\x1bOd", ext(scan::kCtrlLeft)},
        {"rxvt-unicode", "Up", "\x1bOA", "\x1b[A", ext(scan::kUp)},
        {"rxvt-unicode", "keypad 5", "\x1bOu", "5", chr('5')},
        {"rxvt-unicode", "keypad *", "\x1bOj", "*", chr('*')},
    };
    for (const ModeCase& c : cases) {
        for (const char* bytes : {c.keypad_transmit, c.normal}) {
            std::vector<Key> keys = decode(bytes);
            EXPECT_EQ(keys, std::vector<Key>{c.expected})
                << c.terminal << " " << c.key << " " << testing::PrintToString(bytes) << ": "
                << describe(keys);
        }
    }
}

// rxvt-unicode (and the Linux console) send Shift+F3 to Shift+F10 as CSI 25~ to
// 34~, and with Ctrl as CSI 25^ to 34^: the same key, with the same modifiers for a
// program in TUVO's screen, as xterm's form of that key.
TEST(KeyParser, RxvtShiftFunctionKeysAreXtermsShiftFunctionKeys) {
    struct Case {
        const char* rxvt;
        const char* xterm;
        std::uint8_t scan_code;
    };
    const Case cases[] = {
        {"\x1b[25~", "\x1b[1;2R", 86},     {"\x1b[26~", "\x1b[1;2S", 87},
        {"\x1b[28~", "\x1b[15;2~", 88},    {"\x1b[29~", "\x1b[17;2~", 89},
        {"\x1b[31~", "\x1b[18;2~", 90},    {"\x1b[32~", "\x1b[19;2~", 91},
        {"\x1b[33~", "\x1b[20;2~", 92},    {"\x1b[34~", "\x1b[21;2~", 93},
        {"\x1b[25^", "\x1b[1;6R", 96},     {"\x1b[34^", "\x1b[21;6~", 103},
        {"\x1b[34;3~", "\x1b[21;4~", 113},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.rxvt));
        KeyParser rxvt;
        KeyParser xterm;
        rxvt.feed(c.rxvt);
        xterm.feed(c.xterm);
        std::optional<TypedKey> from_rxvt = rxvt.next_typed();
        std::optional<TypedKey> from_xterm = xterm.next_typed();
        ASSERT_TRUE(from_rxvt);
        ASSERT_TRUE(from_xterm);
        EXPECT_EQ(from_rxvt->key, ext(c.scan_code));
        EXPECT_EQ(from_xterm->key, ext(c.scan_code));
        EXPECT_EQ(from_rxvt->modifiers, from_xterm->modifiers);
        EXPECT_FALSE(rxvt.next_typed());
    }
    // 27 and 30 are no keys there; 23 and 24 stay F11 and F12.
    EXPECT_EQ(decode("\x1b[27~\x1b[30~"), std::vector<Key>{});
    EXPECT_EQ(decode("\x1b[23~\x1b[24~"), (std::vector<Key>{ext(133), ext(134)}));
}

// The terminal's answers to the queries at start: while a colour answer is
// awaited, OSC 12 ending in BEL or ST is the answer (nothing but a colour
// specification is taken, to be sent back at exit); keys around it are kept.
TEST(KeyParser, TheCursorColourAnswerIsTakenAndNoKey) {
    struct Case {
        const char* bytes;
        std::optional<std::string> answer;
        std::vector<Key> keys;
    };
    const Case cases[] = {
        {"\x1b]12;rgb:ffff/0000/0000\x07", "rgb:ffff/0000/0000", {}},
        {"\x1b]12;rgb:ff/00/0\x1b\\", "rgb:ff/00/0", {}},
        {"\x1b]12;#c0c0c0\x07", "#c0c0c0", {}},
        {"x\x1b]12;rgb:1/2/3\x07y", "rgb:1/2/3", {chr('x'), chr('y')}},
        // Not a colour: nothing to send back.
        {"\x1b]12;red\x07", std::nullopt, {}},
        {"\x1b]12;rgb:1/2/3;\x07", std::nullopt, {}},
        {"\x1b]12;rgb:12345/0/0\x07", std::nullopt, {}},
        {"\x1b]12;#12345\x07", std::nullopt, {}},
        {"\x1b]11;rgb:0/0/0\x07", std::nullopt, {}},
        // An escape sequence inside ends the answer unfinished; the sequence is read as keys.
        {"\x1b]12;rgb:1/2/3\x1b[A\x07", std::nullopt, {ext(scan::kUp), chr(7)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        KeyParser parser;
        parser.await_colour_answer();
        parser.feed(c.bytes);
        std::vector<Key> keys;
        while (std::optional<Key> key = parser.next())
            keys.push_back(key.value());
        EXPECT_EQ(parser.colour_answer(), c.answer);
        EXPECT_EQ(keys, c.keys) << describe(keys);
    }
    // An answer longer than any colour is no answer.
    KeyParser parser;
    parser.await_colour_answer();
    parser.feed("\x1b]12;rgb:" + std::string(60, 'f') + "\x07");
    EXPECT_FALSE(parser.colour_answer());
    // Not awaited, ESC ] is Esc and "]".
    const std::vector<Key> unawaited = decode("\x1b]1");
    EXPECT_EQ(unawaited, (std::vector<Key>{chr(ascii::kEsc), chr(']'), chr('1')}));
}

TEST(KeyParser, TheDeviceAttributesAnswerIsNoKey) {
    KeyParser parser;
    parser.feed("\x1b[?62;22c");
    EXPECT_TRUE(parser.device_attributes_answered());
    EXPECT_FALSE(parser.next());
    EXPECT_FALSE(KeyParser().device_attributes_answered());
}

// What a program in a terminal of its own needs beyond TUVO's key.
TEST(KeyParser, TypedKeysTellModifiersKeypadAndTheAltCharacter) {
    struct Case {
        const char* bytes;
        TypedKey typed;
    };
    const Case cases[] = {
        {"\x1b[1;2D", {ext(scan::kLeft), key_modifier::kShift}},
        {"\x1b[1;5A", {ext(scan::kCtrlUp), key_modifier::kCtrl}},
        {"\x1bOp", {chr('0'), 0, true}},
        {"\x1bOM", {chr(ascii::kEnter), 0, true}},
        {"\x1b"
         "C",
         {ext(scan::kAltC), key_modifier::kAlt, false, 'C'}},
        {"\x1b[A", {ext(scan::kUp)}},
    };
    for (const Case& c : cases) {
        KeyParser parser;
        parser.feed(c.bytes);
        std::optional<TypedKey> got = parser.next_typed();
        ASSERT_TRUE(got) << testing::PrintToString(c.bytes);
        EXPECT_EQ(got->key, c.typed.key) << testing::PrintToString(c.bytes);
        EXPECT_EQ(got->modifiers, c.typed.modifiers) << testing::PrintToString(c.bytes);
        EXPECT_EQ(got->keypad, c.typed.keypad) << testing::PrintToString(c.bytes);
        EXPECT_EQ(got->typed_character, c.typed.typed_character) << testing::PrintToString(c.bytes);
    }
}

TEST(KeyParser, NulIsTheExtendedKeyThree) {
    EXPECT_EQ(decode(std::string_view("\0", 1)), std::vector<Key>{ext(scan::kNul)});
}

TEST(KeyParser, TheEraseByteIsBackspaceAndTheOtherIsCtrlBackspace) {
    EXPECT_EQ(decode("\x7f\x08", 0x7F),
              (std::vector<Key>{chr(ascii::kBackspace), chr(ascii::kCtrlBackspace)}));
    EXPECT_EQ(decode("\x7f\x08", 0x08),
              (std::vector<Key>{chr(ascii::kCtrlBackspace), chr(ascii::kBackspace)}));
    // An erase setting that is neither is read as DEL, the common default.
    EXPECT_EQ(decode("\x7f\x08", 0x15),
              (std::vector<Key>{chr(ascii::kBackspace), chr(ascii::kCtrlBackspace)}));
}

TEST(KeyParser, EscWaitsForTheTimeoutAndThenIsEsc) {
    KeyParser parser;
    parser.feed("\x1b");
    // pending tells the caller that bytes are held back and a timeout is worth waiting for. Until
    // then next gives nothing, since the ESC may still be the start of a sequence.
    EXPECT_TRUE(parser.pending());
    EXPECT_FALSE(parser.next());
    parser.timeout_elapsed();
    EXPECT_FALSE(parser.pending());
    EXPECT_EQ(parser.next(), chr(ascii::kEsc));
    // The ESC is given out once; the timeout must not leave it behind as the start of the next
    // sequence.
    EXPECT_FALSE(parser.next());
}

TEST(KeyParser, TimeoutResolvesEveryUnfinishedPrefix) {
    struct Case {
        const char* bytes;
        std::vector<Key> keys;
    };
    const Case cases[] = {
        {"\x1b\x1b", {chr(ascii::kEsc), chr(ascii::kEsc)}},
        {"\x1bO", {ext(scan::kAltO)}},
        {"\x1b[", {chr(ascii::kEsc), chr('[')}},
        {"\x1b\x1b[", {chr(ascii::kEsc), chr(ascii::kEsc), chr('[')}},
        {"\x1b[1;5", {}},  // an unfinished sequence is dropped
        {"\x1bO5", {}},
        {"\xe2\x95", {}},  // half a UTF-8 character
        {"x\x1b", {chr('x'), chr(ascii::kEsc)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.bytes), c.keys) << testing::PrintToString(c.bytes);
    }
}

TEST(KeyParser, EscBeforeAKeyWithoutAltCodeIsEscThenThatKey) {
    EXPECT_EQ(decode("\x1b\r"), (std::vector<Key>{chr(ascii::kEsc), chr(ascii::kEnter)}));
    EXPECT_EQ(decode("\x1b."), (std::vector<Key>{chr(ascii::kEsc), chr('.')}));
    EXPECT_EQ(decode("\x1b\x1b"
                     "c"),
              (std::vector<Key>{chr(ascii::kEsc), ext(scan::kAltC)}));
    EXPECT_EQ(decode("\x1b\x1b\x1b[A"), (std::vector<Key>{chr(ascii::kEsc), ext(scan::kAltUp)}));
}

TEST(KeyParser, AKeyIsReadyAsSoonAsItsLastByteArrives) {
    KeyParser parser;
    parser.feed("\x1b[21;3");
    EXPECT_FALSE(parser.next());
    EXPECT_TRUE(parser.pending());
    // The final byte completes the sequence, so the key is there without a timeout and pending is
    // false again.
    parser.feed("~");
    EXPECT_FALSE(parser.pending());
    EXPECT_EQ(parser.next(), ext(scan::kAltF10));
    // The c settles what the ESC means, so Alt+C does not wait for the timeout either.
    parser.feed(
        "\x1b"
        "c");
    EXPECT_EQ(parser.next(), ext(scan::kAltC));
}

TEST(KeyParser, SequencesSplitAtEveryByteDecodeAsWhole) {
    const std::string stream =
        "a\x1b[1;5P\x1b[21;3~\x1bOP\xe2\x95\x94\x1b"
        "c\x1b[3~\x7f\x08\r\x1b[1;5H\x1b[[B";
    const std::vector<Key> expected = {chr('a'),
                                       ext(scan::ctrl_function_key(1)),
                                       ext(scan::kAltF10),
                                       ext(scan::kF1),
                                       chr(0xC9),
                                       ext(scan::kAltC),
                                       ext(scan::kDel),
                                       chr(ascii::kBackspace),
                                       chr(ascii::kCtrlBackspace),
                                       chr(ascii::kEnter),
                                       ext(scan::kCtrlHome),
                                       ext(scan::function_key(2))};
    EXPECT_EQ(decode(stream), expected);
    KeyParser parser;
    std::vector<Key> keys;
    for (char c : stream) {
        parser.feed(std::string_view(&c, 1));
        while (std::optional<Key> key = parser.next())
            keys.push_back(*key);
    }
    EXPECT_FALSE(parser.pending());
    EXPECT_EQ(keys, expected);
}

TEST(KeyParser, UnknownAndMalformedInputIsDroppedAndTheNextKeyStillArrives) {
    struct Case {
        std::string bytes;
        std::vector<Key> keys;
    };
    const Case cases[] = {
        {"\x1b[99~x", {chr('x')}},               // unknown number
        {"\x1b[?1;2cx", {chr('x')}},             // a terminal's reply
        {"\x1b[1;5;7;9;11Px", {chr('x')}},       // too many parameters
        {"\x1b[1:5Px", {chr('x')}},              // sub-parameters
        {"\x1b[999999999999999~x", {chr('x')}},  // an endless number
        {"\x1b[200~x", {chr('x')}},              // bracketed paste marker
        {"\x1b[99;5;1ux", {chr('x')}},
        {"\x1b[1;5\rx", {chr(ascii::kEnter), chr('x')}},  // a control byte ends a sequence
        {"\x1b[1;5\x1b[A", {ext(scan::kUp)}},             // so does a new ESC
        {"\x1bO\x1bOP", {ext(scan::kF1)}},
        {"\x1b[[1x", {chr('x')}},
        {"\xff\x80\xc0\xafx", {chr('x')}},  // bytes that start no UTF-8 character
        {"\xe2\x95x", {chr('x')}},          // a character cut short
        {"\xed\xa0\x80x", {chr('x')}},      // a surrogate
        {"\xe0\x80\xafx", {chr('x')}},      // overlong
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.bytes), c.keys) << testing::PrintToString(c.bytes);
    }
}

TEST(KeyParser, ACharacterCodePage437CannotHoldArrivesAsTheForeignCharacter) {
    // Such a character is still a key press, so it arrives as one extended key instead of
    // vanishing, whatever its length in UTF-8.
    const Key foreign = ext(scan::kForeignCharacter);
    struct Case {
        std::string bytes;
        std::vector<Key> keys;
    };
    // ☺ and ⌂ do have glyphs in the code page, but at bytes 1 and 127, which as keys mean
    // something else, so they count as foreign too. Characters reported by number follow the same
    // rule as those sent in UTF-8. U+0085 gives no key, not even the foreign one.
    const Case cases[] = {
        {"\xc3\xa9\xc3\x84", {chr(0x82), chr(0x8E)}},      // é and Ä have their bytes
        {"\xd0\x96x", {foreign, chr('x')}},                // Cyrillic Ж
        {"\xe2\x82\xac", {foreign}},                       // €
        {"\xe2\x98\xba\xe2\x8c\x82", {foreign, foreign}},  // ☺ and ⌂ are not Ctrl+A and DEL
        {"\xf0\x9f\x98\x80", {foreign}},                   // an emoji
        {"\x1b[8364u\x1b[1046;2u", {foreign, foreign}},    // € and Ж by their codes
        {"\xc2\x85x", {chr('x')}},                         // a C1 control is no character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.bytes), c.keys) << testing::PrintToString(c.bytes);
    }
}

TEST(KeyParser, RandomBytesNeverCrashOrStall) {
    // The fixed seed makes a failing run repeat exactly.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(1, 40);
    // One parser serves all the rounds, so a chunk often begins in whatever state the one before
    // it left behind.
    KeyParser parser;
    for (int round = 0; round < 20000; ++round) {
        std::string chunk;
        int n = length(random);
        for (int i = 0; i < n; ++i) {
            // Favour the bytes of sequences so that the deep states are reached.
            int b = byte(random);
            const char* common = "\x1b[O;0123456789~^$@ABCDFHPQRS";
            // common has 28 characters, so half of the values pick one of them: 30 gives index 2,
            // the O. The other half, 128 to 255, go in unchanged and exercise the UTF-8 paths. A
            // change to the string has to change the 28 as well.
            chunk += b < 128 ? common[b % 28] : static_cast<char>(b);
        }
        parser.feed(chunk);
        // The loop ends only when the parser runs out of keys, so one that gave keys without using
        // up input would hang here.
        while (parser.next()) {
        }
        if (round % 3 == 0) {
            parser.timeout_elapsed();
            // Whatever state the random bytes led to, one timeout has to settle it completely.
            EXPECT_FALSE(parser.pending());
            while (parser.next()) {
            }
            // A known sequence must now give its key and nothing else. Without the timeout above,
            // a prefix left from the random bytes could swallow part of it, which is why this is
            // tried only in the rounds that report one.
            parser.feed("\x1b[1;5P");
            EXPECT_EQ(parser.next(), ext(scan::ctrl_function_key(1)));
            EXPECT_FALSE(parser.next());
        }
    }
}

}  // namespace
}  // namespace tuvo
