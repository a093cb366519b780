// The terminal a child program sees, drawn into TUVO's screen: libvterm reads
// the child's output as an xterm would, and the cells it changes are copied into
// the screen. The terminal starts out holding the screen as it stands, with the
// cursor at TUVO's cursor, so output appears in place and scrolls the whole
// screen; rows scrolled off the top reach the screen's transcript. Keys are
// encoded as the bytes an xterm sends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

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
    // Passes bytes the user typed to the child unchanged.
    void send_bytes(std::span<const char> bytes);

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
