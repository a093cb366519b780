// What the terminal emulator (libvterm 0.1.4) is given of a child's output: the
// bytes it handles soundly, with the sequences it mishandles left out or
// rewritten, so that no output of a child program can crash or hang TUVO.
//
// libvterm 0.1.4 corrupts memory or hangs on: a status request it does not know
// (DECRQSS), a C1 control written in UTF-8 (it counts its width as -1, and its
// decoders keep a sequence begun across controls and escape sequences), REP
// (repeat the last character) after a wide or zero-width character, and a
// control sequence of more than 16 parameters; and CSI 8;rows;cols t resizes
// its screen under TUVO's fixed one. So device control strings are dropped, as
// by a terminal that knows none of them; text goes on as whole, valid UTF-8
// characters only (U+FFFD for what is not, C1 controls left out); REP is
// carried out here, as the character repeated; window operations are dropped,
// except the report of the text area's size (CSI 18 t) and of the screen's
// (CSI 19 t), answered here for the size the guard is given;
// other control sequences are passed on with their numbers capped at 9999, or
// left out when they hold too many parameters or are malformed (libvterm
// ignores those too).
//
// The guard follows libvterm's parser: ESC starts an escape sequence (C0
// controls inside one are carried out as they come, intermediates collected),
// ESC [ a control sequence, ESC P a device control string, ESC ] an
// operating-system string; a string ends at BEL, at ESC \, at CAN or SUB, or at
// an ESC that starts something else, and the C0 controls inside it are carried
// out.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tuvo {

class TerminalGuard {
  public:
    // The most characters one REP writes: more would only scroll a screen full.
    static constexpr int kMaxRepeat = 80 * 43;
    static constexpr int kMaxParameters = 16;
    static constexpr long kMaxNumber = 9999;

    // Appends to out what the emulator may see of input; state carries across calls.
    void pass(std::span<const char> input, std::string& out);
    // The character written last before the guard saw any output (REP repeats it).
    void set_last_character(char ascii);
    // The size the child's terminal reports.
    void set_size(int rows, int columns);
    // The answers to the child's requests, to be sent to it; taking them empties them.
    std::string take_replies();

  private:
    enum class State {
        ground,
        escape,
        control_sequence,
        os_string,
        escape_in_os_string,
        dc_string,
        escape_in_dc_string
    };

    enum class Phase { leader, arguments, intermediates };

    void take(char byte, std::string& out);
    void escape(char byte, std::string& out);
    void control_sequence(char byte, std::string& out);
    void finish_control_sequence(char final_byte, std::string& out);
    void text(unsigned char code, std::string& out);
    void end_utf8(std::string& out);
    void finish_utf8(std::string& out);
    void emit_character(std::string_view character, std::string& out);

    State state_ = State::ground;
    std::string utf8_;             // a UTF-8 sequence begun and not yet complete
    std::size_t utf8_length_ = 0;  // the length its lead byte gives
    std::string sequence_;         // the control sequence being read, after ESC [
    Phase phase_ = Phase::leader;
    bool sequence_too_long_ = false;
    std::string last_character_;  // UTF-8 of the last graphic character
    int rows_ = 25;
    int columns_ = 80;
    std::string replies_;
};

}  // namespace tuvo
