// The keyboard as TUVO's code reads it. Keys come from the type-ahead buffer,
// then from the key script of the test interface, then from the backend.
//
// Two kinds of read exist. A waiting read (a prompt, a question, a screen) takes
// the next script key; a non-waiting read (the interrupt checks between files and
// blocks, type-ahead and Ctrl+S checks) sees only script keys written {~Name}.
// When the script is used up and a waiting read finds no key source, the program
// ends as at Alt+F10: ScriptEnded is thrown and caught by the program's entry.
//
// Keys typed while output runs (look_ahead) wait in the type-ahead for the next
// waiting read or field entry; the checks between units of work do not take them,
// except a Ctrl+C at their front, which still stops the work.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "screen/backend.h"
#include "screen/keys.h"

namespace tuvo {

class Screen;

struct ScriptKey {
    Key key;
    bool eager = false;  // written {~Name}: also goes to a non-waiting read
};

// Parses a key script (UTF-8): characters stand for the code page 437 characters
// they show, {Name} is a key (see key_from_name), {~Name} or {~x} an eager key, {{
// a "{". Line breaks are left out, so that a key file may end with one or be split
// into lines; other control characters stand for their own code. Returns false with
// a message in error for an unknown name, a character code page 437 lacks, a "{"
// without its "}", or text that is not UTF-8; keys is then left as it was.
bool parse_key_script(std::string_view text, std::vector<ScriptKey>& keys, std::string& error);

struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("key script used up") {}
};

// A termination signal was caught: thrown by every waiting read (and every poll)
// from then on, so that no question waits for a key; the program's entry puts the terminal back
// and exits with 128 plus the signal.
struct Terminated : std::runtime_error {
    explicit Terminated(int signal_number)
        : std::runtime_error("termination signal"), signal(signal_number) {}
    int signal;
};

class Keyboard {
  public:
    // Reads the backend's keys; a waiting read first shows the screen on it.
    Keyboard(Backend& backend, const Screen& screen);

    // Installs the key script; with a script, its end ends the program.
    void set_script(std::vector<ScriptKey> keys);
    // Whether a key script was installed.
    bool scripted() const { return scripted_; }
    // Whether nobody reads the screen (a pipe run): no question waits for a page to be read.
    bool pipe_run() const { return backend_.pipe_run(); }
    // In a pipe run: the screen as it stands goes to the output, in place of a wait for it
    // to be read.
    void print_screen() { backend_.print_screen(screen_); }
    // Writes the name of every key read from the script or the backend, one a line
    // (nullptr: no log).
    void set_key_log(std::ostream* log) { log_ = log; }

    // A waiting read: shows the screen, then waits for the next key. Throws ScriptEnded
    // when a script is used up or the backend has no keyboard.
    Key wait();
    // A waiting read that gives up after timeout_ms when no key comes (the prompt's idle
    // poll); throws ScriptEnded as wait() does.
    std::optional<Key> wait_for(int timeout_ms);
    // A non-waiting read: a type-ahead key, an eager script key, or a key already typed.
    // Throws Terminated once a termination signal was caught, so that a loop that only
    // looks for keys (the scrolling display) ends as a waiting read would.
    std::optional<Key> poll();
    // The check between units of long work: reads a key without waiting; Ctrl+S waits
    // for the next key, which is taken instead; true when the key is Ctrl+C, or when a
    // termination signal has been caught (the work then ends as at Ctrl+C); any other
    // key is dropped.
    bool break_requested();
    // Told with true when Ctrl+S holds long work in break_requested() and with false when
    // the work goes on (the progress line says so); an empty listener: nobody is told.
    void set_pause_listener(std::function<void(bool)> listener) {
        pause_listener_ = std::move(listener);
    }
    // After output: a typed key becomes type-ahead; Ctrl+S pauses until the next key,
    // which is discarded.
    void look_ahead();
    // The check between lines of a command file: as look_ahead, and true when a Ctrl+C
    // has been typed (it leaves the type-ahead with the keys typed before it) or a
    // termination signal has been caught. The other keys wait for the next prompt.
    bool ctrl_c_typed_ahead();
    // Puts a key back in front of the type-ahead.
    void push_front(Key key);
    // The next script key when it is written {~Name}: keys for a running child program.
    std::optional<Key> take_eager();
    // Whether the script still holds keys (a child program is then not left waiting).
    bool script_pending() const { return !script_.empty(); }
    // The keys not yet read: the type-ahead, then the rest of the script (carried across a chain).
    std::vector<ScriptKey> pending_keys() const;

    // The scan code of the last extended key read.
    std::uint8_t last_scan_code() const { return last_scan_; }

  private:
    Key remember(Key key);
    Key logged(Key key);
    std::optional<Key> read_waiting(int timeout_ms);
    std::optional<Key> read_not_waiting();
    static void throw_if_terminated();

    Backend& backend_;
    const Screen& screen_;
    std::deque<ScriptKey> script_;
    std::deque<Key> typeahead_;
    bool scripted_ = false;
    std::uint8_t last_scan_ = 0;
    std::ostream* log_ = nullptr;
    std::function<void(bool)> pause_listener_;
    bool holding_ = false;  // long work waits for the key that ends a Ctrl+S pause
};

}  // namespace tuvo
