// Field entry: reads a typed value at the cursor, with the options and key
// traps of the screen layer. A trapped key ends an entry that is still empty
// and is handed back to the caller, which acts as the trap's handler.
#pragma once

#include <bitset>
#include <cstddef>
#include <string>

#include "screen/keyboard.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace tuvo {

// Which keys end an empty entry: characters below 128 one by one, extended keys all at once.
class KeyTraps {
  public:
    KeyTraps& trap(std::uint8_t character);  // codes of 128 and above are not trapped
    KeyTraps& trap_extended();
    void remove(std::uint8_t character) { chars_.reset(character & 0x7F); }
    void clear();
    bool traps(Key key) const;

  private:
    std::bitset<128> chars_;
    bool extended_ = false;
};

struct FieldOptions {
    bool numeric = false;  // a text that takes only digits, "." and "-"
    bool hidden = false;   // echo blanks
    bool raw = false;      // exactly one key of any kind, no echo
    bool poll = false;     // return at once when no key is waiting
};

struct FieldResult {
    enum class End { Entered, Trapped, Raw, NoKey };
    End end = End::Entered;
    std::string text;  // what was typed (no padding)
    Key key;           // the trapped key, or the raw key (an extended key is stored as FFh)
};

// Reads a text of up to capacity characters at the cursor.
FieldResult field_entry(Screen& screen, Keyboard& keyboard, std::size_t capacity,
                        const KeyTraps& traps = {}, FieldOptions options = {});

// Reads one key raw (no echo), unless trapped: the common one-key question.
Key read_raw_key(Screen& screen, Keyboard& keyboard);

}  // namespace tuvo
