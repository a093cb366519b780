// The terminal a child program sees, drawn into TUVO's screen: libvterm reads
// the child's output as an xterm would, and the cells it changes are copied into
// the screen. The terminal starts out holding the screen as it stands, with the
// cursor at TUVO's cursor, so output appears in place and scrolls the whole
// screen; rows scrolled off the top reach the screen's transcript. Keys are
// encoded by the emulator as an xterm in the child's modes sends them
// (application cursor keys and keypad when the child asked for them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "screen/key_parser.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace tuvo {

class ChildTerminal {
  public:
    // Takes over the screen's cells and cursor; output in the default colours is
    // shown in the screen's current attribute. The screen's window becomes the full
    // screen. Backspace is sent as erase_character.
    explicit ChildTerminal(Screen& screen, std::uint8_t erase_character = 0x7F);
    ~ChildTerminal();
    ChildTerminal(const ChildTerminal&) = delete;
    ChildTerminal& operator=(const ChildTerminal&) = delete;

    // Interprets bytes the child wrote.
    void feed(std::span<const char> bytes);
    // Encodes a key as the child's terminal sends it; false for a key it has no code for.
    bool send_key(Key key);
    // Passes bytes to the child unchanged.
    void send_bytes(std::span<const char> bytes);
    // Passes on what the user typed on TUVO's terminal: text as it came, and each
    // key sequence decoded and sent again as the child's terminal sends that key.
    void type(std::span<const char> bytes);
    // Whether typed bytes of an unfinished key sequence wait for more (then call
    // typing_timed_out when no byte follows within the ESC timeout).
    bool typing_pending() const;
    void typing_timed_out();

    // Bytes waiting to go to the child: its terminal's replies and the keys.
    const std::string& pending_input() const;
    // Drops the first count bytes of pending_input (they were written).
    void consume_input(std::size_t count);

    // Whether the screen lags behind what the child wrote.
    bool changed() const;
    // Copies every changed cell and the cursor into the screen.
    void update_screen();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tuvo
