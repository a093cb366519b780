// The guard in front of libvterm: what it drops, rewrites and carries out, and
// that the result does not depend on how the output was cut into pieces.
#include "command/shell/terminal_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tuvo {
namespace {

std::string guarded(const std::string& input) {
    TerminalGuard guard;
    std::string out;
    guard.pass(input, out);
    return out;
}

// The same input in two pieces, cut at every place.
void expect_cut_anywhere_alike(const std::string& input) {
    std::string whole = guarded(input);
    for (std::size_t cut = 1; cut < input.size(); ++cut) {
        TerminalGuard guard;
        std::string out;
        guard.pass(std::string_view(input).substr(0, cut), out);
        guard.pass(std::string_view(input).substr(cut), out);
        EXPECT_EQ(out, whole) << "cut at " << cut;
    }
}

TEST(TerminalGuard, RewritesWhatLibvtermMishandles) {
    struct Case {
        std::string input;
        std::string output;
    };
    const std::string many_parameters = "\x1b[" + std::string(20, ';') + "m";
    const std::vector<Case> cases = {
        // Device control strings are dropped, however they are ended.
        {"a\x1bP$qx\x1b\\b",
         "a\x1b\x18"
         "b"},
        {"a\x1bP$qm\x07"
         "b",
         "a\x1b\x18"
         "b"},
        {"\x1bP1$r\x1b[31mR", "\x1b\x18\x1b[31mR"},
        // ... also after intermediates and controls inside the escape sequence.
        {"\x1b,\x01P$q\x07z", "\x1b,\x01\x18z"},
        // C1 controls written in UTF-8 are left out; other characters stay.
        // Text goes on as whole, valid UTF-8: C1 controls are left out, what is
        // cut short or invalid becomes U+FFFD, also when a control cuts it.
        {"x\xc2\x85y\xc2\xa9\xe4\xb8\xad", "xy\xc2\xa9\xe4\xb8\xad"},
        {"\xc2\r\x98\x1b[m.", "\xef\xbf\xbd\r\xef\xbf\xbd\x1b[m."},
        {"\xc0\x80\xed\xa0\x80\xf4\x90\x80\x80!",
         "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd!"},
        // REP is carried out: the last character, repeated.
        {"ab\x1b[3b",
         "ab\x1b\x18"
         "bbb"},
        {"\xe4\xb8\xad\x1b[2b", "\xe4\xb8\xad\x1b\x18\xe4\xb8\xad\xe4\xb8\xad"},
        {"\x1b[b", "\x1b\x18"},  // nothing written yet: nothing to repeat
        // Too many parameters, or malformed: left out, as libvterm leaves them out.
        {many_parameters + "x", "\x1b\x18x"},
        {"\x1b[8;5;5tZ", "\x1b\x18Z"},  // window operations: libvterm would resize
        {"\x1b[1?hX", "\x1b\x18hX"},
        // Numbers are capped.
        {"\x1b[99999999999999999999;5H", "\x1b[9999;5H"},
        // Everything else passes unchanged.
        {"\x1b[31;1m\x1b[?1049h\x1b[38:5:196m", "\x1b[31;1m\x1b[?1049h\x1b[38:5:196m"},
        {"\x1b]0;title\x07\x1b]2;t\x1b\\\x1b(0\x1bM\r\n\t\b\a",
         "\x1b]0;title\x07\x1b]2;t\x1b\\\x1b(0\x1bM\r\n\t\b\a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(guarded(c.input), c.output) << c.input;
        expect_cut_anywhere_alike(c.input);
    }
}

TEST(TerminalGuard, SizeReportsAreAnsweredAndOtherWindowOperationsNot) {
    struct Case {
        const char* input;
        const char* replies;
    };
    const Case cases[] = {
        {"\x1b[18t", "\x1b[8;43;80t"},
        {"\x1b[19t", "\x1b[9;43;80t"},
        {"\x1b[18t\x1b[18t", "\x1b[8;43;80t\x1b[8;43;80t"},
        {"\x1b[14t\x1b[18;1t\x1b[t\x1b[21t", ""},
    };
    for (const Case& c : cases) {
        TerminalGuard guard;
        guard.set_size(43, 80);
        std::string out;
        guard.pass(std::string_view(c.input), out);
        EXPECT_EQ(out.find('t'), std::string::npos) << c.input;  // libvterm sees none of them
        EXPECT_EQ(guard.take_replies(), c.replies) << c.input;
        EXPECT_EQ(guard.take_replies(), "");
    }
}

TEST(TerminalGuard, RepeatCountIsCappedAndRepeatsTheCharacterWrittenBefore) {
    TerminalGuard guard;
    guard.set_last_character('=');
    std::string out;
    guard.pass(std::string_view("\x1b[99999b"), out);
    EXPECT_EQ(out, "\x1b\x18" + std::string(TerminalGuard::kMaxRepeat, '='));
}

}  // namespace
}  // namespace tuvo
