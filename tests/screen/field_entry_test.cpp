// Field entry: echo and erase, capacity, traps only while nothing is typed, the
// hidden, numeric, raw, poll and trimmed behaviours, number entry and the
// look-ahead after an item is shown.
#include "screen/field_entry.h"

#include <gtest/gtest.h>

#include "tests/screen/quiet_backend.h"

namespace tuvo {
namespace {

// Holds one screen and keyboard for the whole of a test, so the cursor and the text left by one
// entry are still there when the next begins. A test that compares a row therefore clears the
// window or moves the cursor first. GoogleTest builds a new fixture for each test.
struct FieldEntry : ::testing::Test {
    void script(std::string_view text) {
        std::vector<ScriptKey> keys;
        std::string error;
        // A fatal assertion needs a function returning void and leaves only that function, so keys
        // reach a test through this helper and not through one that returns a result.
        ASSERT_TRUE(parse_key_script(text, keys, error)) << error;
        keyboard.set_script(std::move(keys));
    }
    FieldResult enter(std::string_view keys, std::size_t capacity, const KeyTraps& traps = {},
                      FieldOptions options = {}) {
        script(keys);
        return field_entry(screen, keyboard, capacity, traps, options);
    }

    Screen screen;
    test::QuietBackend backend;
    // Declared last because members are built in declaration order and its initializer uses the
    // two above.
    Keyboard keyboard{backend, screen};
};

TEST_F(FieldEntry, TypedTextIsEchoedStoredAndErased) {
    struct Case {
        const char* keys;
        std::size_t capacity;
        const char* text;
        const char* row;  // the screen row after the entry, field at column 3
    };
    // No traps are set here, so Tab and Esc are dropped and Left has nothing to erase in an empty
    // field. A full field ignores further characters but still takes Enter: at capacity 3, abcdef
    // stores abc. Text is held as code page 437 bytes, so ╔é is stored as C9 82 while the row
    // reads back as UTF-8. Trailing blanks are not part of the row, hence ">" after Ctrl+X has
    // emptied the field.
    const Case cases[] = {
        {"abc{Enter}", 8, "abc", "> abc"},
        {"abc{Ctrl+X}{Enter}", 8, "", ">"},
        {"abcdef{Enter}", 3, "abc", "> abc"},
        {"ab{Backspace}c{Enter}", 8, "ac", "> ac"},
        {"ab{Ctrl+Backspace}{Enter}", 8, "a", "> a"},
        {"ab{Left}{Enter}", 8, "a", "> a"},  // an extended key erases too
        {"{Left}a{Tab}{Esc}b{Enter}", 8, "ab", "> ab"},
        {"╔é{Enter}", 8, "\xC9\x82", "> ╔é"},
    };
    for (const auto& c : cases) {
        screen.clear_window();
        screen.write("> ");
        const FieldResult result = enter(c.keys, c.capacity);
        EXPECT_EQ(result.end, FieldResult::End::entered) << c.keys;
        EXPECT_EQ(result.text, c.text) << c.keys;
        EXPECT_EQ(screen.row_text(1), c.row) << c.keys;
    }
}

TEST_F(FieldEntry, ErasingAtTheWindowsLastColumnHitsTheRightCells) {
    // x goes to column 79 and y to column 80, the last one. Both erases must step back from there
    // to the right cells, so that z lands in column 79 behind 78 blanks.
    screen.move_to(79, 1);
    const FieldResult result = enter("xy{Backspace}{Backspace}z{Enter}", 2);
    EXPECT_EQ(result.text, "z");
    EXPECT_EQ(screen.row_text(1), std::string(78, ' ') + "z");
}

TEST_F(FieldEntry, TrapsActOnlyWhileTheFieldIsEmpty) {
    KeyTraps traps;
    traps.trap(ascii::kEsc).trap_extended().trap(0xC9);  // 0xC9 cannot be trapped
    FieldResult result = enter("{Esc}", 8, traps);
    EXPECT_EQ(result.end, FieldResult::End::trapped);
    EXPECT_EQ(result.key, Key::character(ascii::kEsc));
    EXPECT_EQ(result.text, "");

    // With a already typed, Esc neither traps nor enters the text, and F1 acts as an erase key.
    // Enter is not among the traps, so it ends the now empty field normally.
    result = enter("a{Esc}{F1}{Enter}", 8, traps);  // F1 erases the a
    EXPECT_EQ(result.end, FieldResult::End::entered);
    EXPECT_EQ(result.text, "");

    result = enter("a{Backspace}{F2}", 8, traps);  // empty again: traps count again
    EXPECT_EQ(result.end, FieldResult::End::trapped);
    EXPECT_EQ(result.key, Key::ext(scan::function_key(2)));

    // The attempt to trap 0xC9 had no effect: even as the first key it is stored as text.
    result = enter("╔{Enter}", 8, traps);
    EXPECT_EQ(result.text, "\xC9");
    traps.remove(ascii::kEsc);
    EXPECT_FALSE(traps.traps(Key::character(ascii::kEsc)));
    traps.clear();
    EXPECT_FALSE(traps.traps(Key::ext(scan::kUp)));
}

TEST_F(FieldEntry, HiddenAndNumericOptions) {
    FieldOptions hidden;
    hidden.hidden = true;
    FieldResult result = enter("pw{Enter}", 8, {}, hidden);
    EXPECT_EQ(result.text, "pw");
    EXPECT_EQ(screen.row_text(1), "");

    FieldOptions numeric;
    numeric.numeric = true;
    // Starts the second entry at column 1 wherever the hidden one left the cursor.
    screen.move_to(1, 1);
    // The numeric option filters single characters and does not check that they form a number: a
    // and x are dropped, while a point and a minus are accepted even at the end.
    result = enter("1a2.-x{Enter}", 8, {}, numeric);
    EXPECT_EQ(result.text, "12.-");
    EXPECT_EQ(screen.row_text(1), "12.-");
}

TEST_F(FieldEntry, RawModeTakesOneKeyWithoutEcho) {
    FieldOptions raw;
    raw.raw = true;
    FieldResult result = enter("{Esc}", 1, {}, raw);
    EXPECT_EQ(result.end, FieldResult::End::raw);
    EXPECT_EQ(result.text, "\x1B");
    EXPECT_EQ(result.key, Key::character(ascii::kEsc));

    // An extended key has no character, so the text is the marker byte FF and the key itself is
    // told by its scan code.
    result = enter("{Ctrl+F3}", 1, {}, raw);
    EXPECT_EQ(result.text, "\xFF");
    EXPECT_EQ(result.key, Key::ext(scan::ctrl_function_key(3)));
    EXPECT_EQ(keyboard.last_scan_code(), scan::ctrl_function_key(3));

    KeyTraps esc;
    esc.trap(ascii::kEsc);
    // Traps are looked at before the raw result: the same Esc that ended as raw above now ends as
    // trapped.
    result = enter("{Esc}", 1, esc, raw);
    EXPECT_EQ(result.end, FieldResult::End::trapped);
    EXPECT_EQ(screen.row_text(1), "");

    script("q");
    EXPECT_EQ(read_raw_key(screen, keyboard), Key::character('q'));
}

TEST_F(FieldEntry, TrimmedModeEndsAFullFieldByItself) {
    screen.set_trimmed(true);
    // The single y fills the capacity of 1 and ends the entry. The next field holds 3, so its two
    // characters still need Enter.
    FieldResult result = enter("y", 1);  // no Enter in the script: none is needed
    EXPECT_EQ(result.end, FieldResult::End::entered);
    EXPECT_EQ(result.text, "y");
    result = enter("ab{Enter}", 3);
    EXPECT_EQ(result.text, "ab");
}

TEST_F(FieldEntry, PollModeReturnsWhenNoKeyIsWaiting) {
    FieldOptions poll;
    poll.poll = true;
    // Plain script keys do not count as waiting, so the poll finds nothing although the script has
    // keys left. Only a key written with ~ is seen by it.
    EXPECT_EQ(enter("ab{Enter}", 8, {}, poll).end, FieldResult::End::no_key);
    const FieldResult typed = enter("{~a}b{Enter}", 8, {}, poll);  // waits once a key is there
    EXPECT_EQ(typed.end, FieldResult::End::entered);
    EXPECT_EQ(typed.text, "ab");

    // The prompt's idle poll is a waiting read: it takes script keys and ends with the script.
    poll.raw = true;
    poll.idle_ms = 50;
    EXPECT_EQ(enter("k", 1, {}, poll).key, Key::character('k'));
    EXPECT_THROW(field_entry(screen, keyboard, 1, {}, poll), ScriptEnded);
}

TEST_F(FieldEntry, NumberEntryTakesOnlyTheCharactersOfANumber) {
    struct Case {
        const char* keys;
        int decimals;
        const char* text;
        double value;
    };
    // The capacity is 5 throughout, so 123456 is cut to 12345. A minus counts only as the first
    // character and a second point is dropped. The decimals argument decides whether a point is
    // allowed, not how many digits follow it: 1.2.3 with 1 gives 1.23, while 1.5 with 0 gives 15.
    // An empty text or a lone minus has the value 0.
    const Case cases[] = {
        {"-12.5{Enter}", 2, "-12.5", -12.5},
        {"1-2{Enter}", 0, "12", 12},
        {"1.2.3{Enter}", 1, "1.23", 1.23},
        {"1.5{Enter}", 0, "15", 15},
        {"{Enter}", 0, "", 0},
        {"-{Enter}", 0, "-", 0},
        {"123456{Enter}", 0, "12345", 12345},
        {"12{Esc}{Backspace}7{Enter}", 0, "17", 17},
    };
    for (const auto& c : cases) {
        screen.clear_window();
        script(c.keys);
        const NumberResult result = number_entry(screen, keyboard, 5, c.decimals);
        EXPECT_EQ(result.text, c.text) << c.keys;
        EXPECT_DOUBLE_EQ(result.value, c.value) << c.keys;
        EXPECT_EQ(screen.row_text(1), c.text) << c.keys;
    }
}

TEST_F(FieldEntry, ShowingAnItemLooksAheadForTypedKeys) {
    script("{~n}{~Ctrl+S}{Enter}x{Enter}");
    // The name is padded to the width of 6, which puts EXT in column 7.
    show_item(screen, keyboard, "NAME", 6);  // n becomes type-ahead
    show_item(screen, keyboard, "EXT", 4);   // Ctrl+S pauses; the Enter ends the pause only
    EXPECT_EQ(screen.row_text(1), "NAME  EXT");
    screen.move_to(1, 2);
    // The n caught by the look-ahead is delivered before the rest of the script, so the field
    // reads nx. The Enter that ended the pause is used up and does not end this entry.
    const FieldResult result = field_entry(screen, keyboard, 8);
    EXPECT_EQ(result.text, "nx");
}

}  // namespace
}  // namespace tuvo
