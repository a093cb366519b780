// The key script and the keyboard's reads: waiting reads take script keys, non-waiting reads only
// eager ones, the end of the script ends the program, Ctrl+S pauses and Ctrl+C interrupts.
#include "screen/keyboard.h"

#include <gtest/gtest.h>

#include <sstream>

#include "screen/screen.h"
#include "tests/screen/quiet_backend.h"

namespace tuvo {
namespace {

using test::QuietBackend;

// The check here is non-fatal, so a script that fails to parse still returns whatever keys were
// filled in, with the parser's message printed. A fatal ASSERT would not compile in a function
// that returns a value.
std::vector<ScriptKey> parse(std::string_view text) {
    std::vector<ScriptKey> keys;
    std::string error;
    EXPECT_TRUE(parse_key_script(text, keys, error)) << error;
    return keys;
}

TEST(KeyScript, CharactersNamesBracesAndEagerKeys) {
    const auto keys = parse("a{Enter}{{b}{~Ctrl+C}{~x}é{F10}{~}\n");
    const std::vector<std::pair<Key, bool>> want = {
        {Key::character('a'), false},  {Key::character(ascii::kEnter), false},
        {Key::character('{'), false},  {Key::character('b'), false},
        {Key::character('}'), false},  {Key::character(ascii::kCtrlC), true},
        {Key::character('x'), true},   {Key::character(0x82), false},
        {Key::ext(scan::kF10), false}, {Key::character('~'), false},
    };
    ASSERT_EQ(keys.size(), want.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].key, want[i].first) << i;
        EXPECT_EQ(keys[i].eager, want[i].second) << i;
    }
}

TEST(KeyScript, BadScriptsAreReportedAndAddNothing) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"ab{Bogus}", "unknown key {Bogus}"},
        {"ab{~Nope}", "unknown key {~Nope}"},
        {"{Enter", "without"},
        {"price €5", "not a code page 437 character"},
        {"a\xFF", "not UTF-8"},
    };
    for (const auto& c : cases) {
        // The key already in the list shows that a failed parse leaves the caller's list alone:
        // ab{Bogus} has two good characters before the bad name, yet the size stays 1.
        std::vector<ScriptKey> keys = {{Key::character('k'), false}};
        std::string error;
        EXPECT_FALSE(parse_key_script(c.text, keys, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(keys.size(), 1u);
    }
}

struct KeyboardFixture : ::testing::Test {
    explicit KeyboardFixture(bool interactive = false) : backend(interactive) {}
    void script(std::string_view text) { keyboard.set_script(parse(text)); }

    Screen screen;
    QuietBackend backend;
    // Built from the two members above, so it has to be declared after them: members are
    // constructed in declaration order.
    Keyboard keyboard{backend, screen};
};

TEST_F(KeyboardFixture, WaitingReadsTakeScriptKeysNonWaitingOnlyEagerOnes) {
    script("a{~b}{~Ctrl+C}c");
    EXPECT_FALSE(keyboard.poll().has_value());  // "a" waits for a waiting read
    EXPECT_EQ(keyboard.wait(), Key::character('a'));
    EXPECT_EQ(keyboard.poll(), Key::character('b'));
    EXPECT_EQ(keyboard.wait(), Key::character(ascii::kCtrlC));  // eager keys go to either kind
    EXPECT_FALSE(keyboard.break_requested());
    EXPECT_EQ(keyboard.wait_for(100), Key::character('c'));
    EXPECT_GT(backend.flushes, 0);
    EXPECT_TRUE(backend.timeouts.empty());  // a headless backend is never asked
    EXPECT_THROW(keyboard.wait(), ScriptEnded);
    EXPECT_THROW(keyboard.wait_for(100), ScriptEnded);
    EXPECT_FALSE(keyboard.poll().has_value());
}

TEST_F(KeyboardFixture, WithoutScriptOrKeyboardAWaitingReadEnds) {
    EXPECT_FALSE(keyboard.scripted());
    EXPECT_THROW(keyboard.wait(), ScriptEnded);
    keyboard.push_front(Key::ext(scan::kF1));
    EXPECT_EQ(keyboard.wait(), Key::ext(scan::kF1));
    EXPECT_EQ(keyboard.last_scan_code(), scan::kF1);
}

TEST_F(KeyboardFixture, BreakCheckStopsOnCtrlCAndPausesOnCtrlS) {
    // A pause ends on the next script key even if that key is not eager, as the plain Ctrl+C and y
    // show. The four checks use up six of the seven keys and leave z.
    script("{~x}{~Ctrl+C}{~Ctrl+S}{Ctrl+C}{~Ctrl+S}yz");
    EXPECT_FALSE(keyboard.break_requested());  // x dropped
    EXPECT_TRUE(keyboard.break_requested());
    EXPECT_TRUE(keyboard.break_requested());   // Ctrl+S, then the Ctrl+C that ends the pause
    EXPECT_FALSE(keyboard.break_requested());  // Ctrl+S, then y taken instead
    EXPECT_EQ(keyboard.wait(), Key::character('z'));
}

TEST_F(KeyboardFixture, LookAheadKeepsTypedKeysAndSwallowsThePauseKey) {
    script("{~q}{~Ctrl+S}r{~Ctrl+C}s");
    keyboard.look_ahead();  // q becomes type-ahead
    keyboard.look_ahead();  // Ctrl+S pauses until r, which is not passed on
    keyboard.look_ahead();  // Ctrl+C becomes type-ahead, behind q
    // Removing q brings the Ctrl+C to the front of the type-ahead, where the break check below
    // finds it; s stays for the wait.
    EXPECT_EQ(keyboard.poll(), Key::character('q'));
    // A Ctrl+C typed during output still stops the work that follows.
    EXPECT_TRUE(keyboard.break_requested());
    EXPECT_EQ(keyboard.wait(), Key::character('s'));
}

TEST_F(KeyboardFixture, EagerKeysForAChildAndTheKeyLog) {
    std::ostringstream log;
    keyboard.set_key_log(&log);
    script("{~d}{~Enter}e{F5}");
    EXPECT_TRUE(keyboard.script_pending());
    EXPECT_EQ(keyboard.take_eager(), Key::character('d'));
    EXPECT_EQ(keyboard.take_eager(), Key::character(ascii::kEnter));
    EXPECT_FALSE(keyboard.take_eager().has_value());
    keyboard.wait();
    keyboard.push_front(Key::character('p'));
    keyboard.wait();
    keyboard.wait();
    EXPECT_FALSE(keyboard.script_pending());
    EXPECT_EQ(log.str(), "d\nEnter\ne\nF5\n");
}

struct InteractiveKeyboard : KeyboardFixture {
    InteractiveKeyboard() : KeyboardFixture(true) {}
};

TEST_F(InteractiveKeyboard, UserKeysComeFromTheBackend) {
    backend.typed = {Key::character('u'), Key::ext(scan::kDown)};
    EXPECT_EQ(keyboard.poll(), Key::character('u'));
    EXPECT_EQ(keyboard.wait(), Key::ext(scan::kDown));
    EXPECT_EQ(backend.timeouts, (std::vector<int>{0, -1}));
    EXPECT_EQ(backend.flushes, 1);  // before waiting, not before polling
    // Both typed keys are used up, so the backend answers with nothing: a timed wait reports that
    // as empty, while the open-ended one below throws.
    EXPECT_FALSE(keyboard.wait_for(250).has_value());
    EXPECT_EQ(backend.timeouts.back(), 250);
    // A keyboard that is gone ends a read that would wait for ever.
    EXPECT_THROW(keyboard.wait(), ScriptEnded);
}

TEST_F(InteractiveKeyboard, AScriptAloneFeedsWaitingReads) {
    backend.typed = {Key::character('u')};
    script("s");
    EXPECT_EQ(keyboard.wait(), Key::character('s'));
    EXPECT_THROW(keyboard.wait(), ScriptEnded);
    // The typed u is still queued: with a script set, the wait does not fall back to the backend,
    // even after the script has run out.
    EXPECT_EQ(backend.typed.size(), 1u);
}

}  // namespace
}  // namespace tuvo
