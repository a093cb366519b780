// The keyboard as TUVO's code reads it. Keys come from the type-ahead buffer,
// then from the key script of the test interface, then from the backend.
//
// Two kinds of read exist. A waiting read (a prompt, a question, a screen) takes
// the next script key; a non-waiting read (the interrupt checks between files and
// blocks, type-ahead and Ctrl+S checks) sees only script keys written {~Name}.
// When the script is used up and a waiting read finds no key source, the program
// ends as at Alt+F10: ScriptEnded is thrown and caught by the program's entry.
#pragma once

#include <deque>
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

// Parses a key script: characters stand for themselves, {Name} is a key, {{ a "{".
// Returns false with a message in error for an unknown key name.
bool parse_key_script(std::string_view text, std::vector<ScriptKey>& keys, std::string& error);

struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("key script used up") {}
};

class Keyboard {
  public:
    Keyboard(Backend& backend, const Screen& screen);

    // Installs the key script; with a script, its end ends the program.
    void set_script(std::vector<ScriptKey> keys);
    bool scripted() const { return scripted_; }

    // A waiting read: shows the screen, then waits for the next key.
    Key wait();
    // A waiting read that gives up after timeout_ms when no key comes (the prompt's idle poll).
    std::optional<Key> wait_for(int timeout_ms);
    // A non-waiting read: a key already typed, if any.
    std::optional<Key> poll();
    // The check between units of long work: Ctrl+S waits for the next key, which is
    // taken instead; true when the key read is Ctrl+C; any other key is dropped.
    bool break_requested();
    // After output: a typed key becomes type-ahead; Ctrl+S pauses until the next key.
    void look_ahead();
    // Puts a key back in front of the type-ahead.
    void push_front(Key key);
    // Script keys written {~Name} waiting to be sent to a running child program.
    std::optional<Key> take_eager();
    // Whether the script still holds keys (a child program is then not left waiting).
    bool script_pending() const { return !script_.empty(); }

    // The scan code of the last extended key read.
    std::uint8_t last_scan_code() const { return last_scan_; }

  private:
    Key remember(Key key);

    Backend& backend_;
    const Screen& screen_;
    std::deque<ScriptKey> script_;
    std::deque<Key> typeahead_;
    bool scripted_ = false;
    std::uint8_t last_scan_ = 0;
};

}  // namespace tuvo
