// Field entry: reads a typed value at the cursor, with the options and key
// traps of the screen layer. A trapped key ends an entry that is still empty
// and is handed back to the caller, which acts as the trap's handler. Also the
// output of a variable, after which the keyboard is looked at for type-ahead.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/keyboard.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace tuvo {

// Which keys end an empty entry: characters below 128 one by one, extended keys all at once.
class KeyTraps {
  public:
    // Traps a character; codes of 128 and above are not trapped.
    KeyTraps& trap(std::uint8_t character);
    // Traps every extended key.
    KeyTraps& trap_extended();
    // Removes the trap of a character (a code of 128 or above has none).
    void remove(std::uint8_t character) {
        if (character < 128) chars_.reset(character);
    }
    // Removes every trap.
    void clear();
    // Whether a key is trapped.
    bool traps(Key key) const;

  private:
    std::bitset<128> chars_;
    bool extended_ = false;
};

struct FieldOptions {
    bool numeric = false;  // a text that takes only digits, "." and "-"
    bool hidden = false;   // echo blanks
    bool raw = false;      // exactly one key of any kind, no echo
    bool poll = false;     // End::no_key at once when no first key is waiting
    // Poll mode: 0 looks for the first key without waiting (type-ahead, {~} script keys,
    // keys already typed); above 0 the first key is a waiting read that gives up after
    // idle_ms (the prompt's idle poll, which takes the next script key).
    int idle_ms = 0;
};

struct FieldResult {
    enum class End { entered, trapped, raw, no_key };
    End end = End::entered;
    std::string text;  // what was typed, code page 437 (no padding); raw: the one character
    Key key;           // the trapped key, or the raw key (whose text is FFh when extended)
};

// Reads a text of up to capacity characters at the cursor. In trimmed mode the
// entry ends by itself when the capacity-th character is typed.
FieldResult field_entry(Screen& screen, Keyboard& keyboard, std::size_t capacity,
                        const KeyTraps& traps = {}, FieldOptions options = {});

// Reads one key raw (no echo): the common one-key question.
Key read_raw_key(Screen& screen, Keyboard& keyboard);

struct NumberResult {
    std::string text;  // what was typed
    double value = 0;  // the number typed; 0 when nothing (or only a sign or point) was typed
};

// Reads a number of up to digits characters at the cursor: digits, a minus sign
// as the first character, one decimal point when decimals > 0; other characters
// are not taken. Number entries have no traps.
NumberResult number_entry(Screen& screen, Keyboard& keyboard, std::size_t digits, int decimals);

// Writes a text variable (Screen::write_item), then looks at the keyboard for a key
// typed meanwhile: it becomes type-ahead, Ctrl+S pauses until the next key.
void show_item(Screen& screen, Keyboard& keyboard, std::string_view value, std::size_t capacity);

}  // namespace tuvo
