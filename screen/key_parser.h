// The key decoder of the terminal backend: turns the bytes an xterm-compatible
// terminal (xterm, VTE, Konsole, tmux, rxvt, the Linux console) sends for key
// presses into TUVO's key events. It is pure: it does no I/O and reads no
// clock; the caller reads the bytes and says when the ESC timeout has passed.
//
// What comes out:
// - printable ASCII and Ctrl+letters as characters; CR and LF as Enter (13);
//   NUL (Ctrl+Space, Ctrl+@) as the extended key 3, as the PC keyboard gives it;
// - the terminal's erase byte as Backspace (8) and the other of 08h and 7Fh as
//   Ctrl+Backspace (127);
// - UTF-8 characters as their code page 437 byte; a character without one, or
//   whose byte is a control code (a typed ☺ is not Ctrl+A), as the extended key
//   scan::kForeignCharacter, which the prompt refuses aloud; C1 controls dropped;
// - CSI n;m ~, CSI 1;m letter, SS3 [m] letter and the rxvt and Linux console
//   forms as extended keys with their BIOS scan codes, the modifier choosing
//   the Ctrl, Alt or Shift scan code (Ctrl wins over Alt over Shift; a
//   combination the PC keyboard has no code for gives the plain key);
// - CSI code;m u and xterm's CSI 27;m;code ~ (keys reported by their
//   character) as that character with its modifiers: Ctrl+letter, the Alt
//   key, Shift+Tab, Ctrl+Backspace;
// - st's editing keys as it sends them outside keypad-transmit mode (Del as
//   CSI P, Ins as CSI 4 h, Ctrl+End as CSI J, ...), as well as in it;
// - ESC followed by a letter, digit, "-" or "=" as the Alt key of the PC
//   keyboard (Alt+C is 2Eh, Alt+1 is 120); ESC before a key sequence adds Alt;
//   ESC before anything else is Esc followed by that key.
// Unknown and malformed sequences are consumed and dropped.
//
// It also takes the terminal's answers to the backend's queries at start: while
// a colour answer is awaited, ESC ] 12 ; colour BEL (or ST) is that answer, not
// Alt+] and text, and the answer to the device-attributes query (CSI ? ... c)
// tells that every answer has come.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "screen/keys.h"

namespace tuvo {

// Modifier bits as the terminal reports them (xterm's encoding).
namespace key_modifier {
inline constexpr int kShift = 1;
inline constexpr int kAlt = 2;
inline constexpr int kCtrl = 4;
}  // namespace key_modifier

// A decoded key with what the terminal told of it beyond TUVO's key, for passing
// it on to a program that runs in a terminal of its own: the modifiers it was
// reported with (the PC keyboard has no Shift+Left), whether it came from the
// numeric keypad in application mode, and the character an Alt key was typed
// with (its case).
struct TypedKey {
    Key key;
    int modifiers = 0;
    bool keypad = false;
    std::uint8_t typed_character = 0;  // 0: none
};

class KeyParser {
  public:
    // How long the rest of a key sequence may take after an ESC, in milliseconds.
    static constexpr int kEscTimeoutMs = 50;

    // erase_byte: the terminal's erase character (termios VERASE), 08h or 7Fh.
    explicit KeyParser(std::uint8_t erase_byte = 0x7F);

    // Takes bytes read from the terminal.
    void feed(std::string_view bytes);
    // Takes one byte read from the terminal.
    void feed(std::uint8_t byte);
    // The oldest decoded key not yet taken.
    std::optional<Key> next();
    // The same, with what the terminal told of it.
    std::optional<TypedKey> next_typed();
    // Whether bytes of an unfinished sequence wait for more (then call
    // timeout_elapsed when no byte follows within the ESC timeout).
    bool pending() const { return state_ != State::ground; }
    // No byte followed in time: a lone ESC is Esc, ESC O is Alt+O, ESC [ is Esc
    // and "[", and any other unfinished sequence is dropped.
    void timeout_elapsed();

    // From now on ESC ] begins the answer to a query of the cursor's colour (OSC 12).
    void await_colour_answer() { awaiting_colour_ = true; }
    // No answer is awaited any more: ESC ] is Alt+] again.
    void stop_awaiting_colour_answer() { awaiting_colour_ = false; }
    // The cursor colour the terminal answered ("rgb:ffff/0000/0000", "#ff0000"), if it has.
    const std::optional<std::string>& colour_answer() const { return colour_answer_; }
    // Whether the terminal has answered the device-attributes query (CSI c).
    bool device_attributes_answered() const { return device_attributes_answered_; }

  private:
    enum class State { ground, escape, double_escape, csi, ss3, utf8, osc, osc_escape };
    static constexpr int kMaxParams = 4;

    // A byte outside any sequence.
    void ground(std::uint8_t byte);
    // The byte after an ESC.
    void escape(std::uint8_t byte);
    // The byte after ESC ESC.
    void double_escape(std::uint8_t byte);
    // A byte of a CSI sequence (after ESC [).
    void csi(std::uint8_t byte);
    // A byte of an SS3 sequence (after ESC O).
    void ss3(std::uint8_t byte);
    // A continuation byte of a UTF-8 character.
    void utf8(std::uint8_t byte);
    // A byte of an operating system command (after ESC ]), and the byte after an ESC in it.
    void osc(std::uint8_t byte);
    void osc_escape(std::uint8_t byte);
    // Ends an operating system command: the colour answer, if it is one.
    void finish_osc();
    // Begins reading a CSI or SS3 sequence, with Alt when ESC ESC began it.
    void start_sequence(State state, bool alt);
    // Takes a digit, ";" or other parameter byte of a sequence; false for other bytes.
    bool take_parameter_byte(std::uint8_t byte);
    // Ends a CSI sequence at its final byte and emits its key, if it names one.
    void finish_csi(std::uint8_t final_byte);
    // Ends an SS3 sequence at its final byte and emits its key, if it names one.
    void finish_ss3(std::uint8_t final_byte);
    // The modifier bits of CSI 1;m letter, SS3 m letter or CSI m letter.
    int modifiers_of_letter_form() const;
    // Queues a decoded key.
    void emit(Key key, int modifiers = 0, bool keypad = false, std::uint8_t typed_character = 0);
    // Ends an unfinished sequence because byte cannot continue it; byte is read afresh.
    void abandon_and_reread(std::uint8_t byte);

    std::uint8_t erase_byte_;
    std::deque<TypedKey> keys_;
    State state_ = State::ground;

    // The escape sequence being read.
    bool alt_prefix_ = false;  // ESC ESC [ ...: the sequence with Alt
    bool unknown_ = false;     // a byte no key sequence uses: drop at the end
    bool linux_console_ = false;
    bool private_marker_ = false;  // CSI ? ...: an answer of the terminal's
    int sequence_bytes_ = 0;       // bytes after the introducer
    int param_count_ = 0;          // parameters begun
    int params_[kMaxParams] = {};

    // The UTF-8 character being read.
    char32_t code_point_ = 0;
    char32_t smallest_ = 0;  // below this the encoding was overlong
    int continuation_left_ = 0;

    // The terminal's answers to the queries at start.
    bool awaiting_colour_ = false;
    std::string osc_text_;  // the operating system command being read
    std::optional<std::string> colour_answer_;
    bool device_attributes_answered_ = false;
};

}  // namespace tuvo
