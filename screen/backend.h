// The narrow interface between the screen model and what shows it: a backend
// shows the grid (only the rows that changed since the last flush) and reads raw
// key events. The terminal backend speaks to an xterm-compatible terminal; the
// headless backend shows nothing and has no keyboard of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "screen/cell.h"
#include "screen/keys.h"

namespace tuvo {

class Screen;

class Backend {
  public:
    virtual ~Backend() = default;

    // Shows the screen as it stands now.
    virtual void flush(const Screen& screen) = 0;
    // Reads one key: waits up to timeout_ms (negative: no limit, 0: only a key already
    // typed). Nothing from a wait without limit: the keyboard is gone (the terminal closed).
    virtual std::optional<Key> read_key(int timeout_ms) = 0;
    // Whether keys can come from a user at all (headless: no).
    virtual bool interactive() const = 0;
    // A one-shot run whose output goes into a pipe or a file and has no key script:
    // nobody reads the screen, so no question waits for a page to be read, scrolling
    // does not wait, and a display shows each line of a file once.
    virtual bool pipe_run() const { return false; }
    // The largest screen height this backend can show (25 or 43).
    virtual int max_rows() const = 0;

    // Hands the terminal to a child program that runs in a pseudo-terminal of its
    // own (TUVO draws its output): the terminal stays on TUVO's screen and in raw
    // mode, so that every key the user types can be passed on from input_fd().
    virtual void suspend() {}
    // Takes the terminal back after a child program and shows the screen.
    virtual void resume(const Screen& screen) { flush(screen); }
    // The terminal's size in rows (for a child's pseudo-terminal).
    virtual int terminal_rows() const { return 25; }
    // The descriptor the user's keys arrive on, read raw while a child program runs (-1: none).
    virtual int input_fd() const { return -1; }
    // Whether the screen can be seen (false while the terminal is too small for it:
    // keys typed then, except those that leave, are ignored).
    virtual bool screen_visible() const { return true; }
    // The user's Ctrl-Break state: whether the terminal generated signals from
    // Ctrl+C when TUVO started (a child's pseudo-terminal gets the same).
    virtual bool break_checking() const { return true; }
    // Takes a Ctrl-Break state as the user's own, in force for later child programs and at exit.
    virtual void set_break_checking(bool) {}
    // The byte the user's terminal sends for Backspace (its erase character).
    virtual std::uint8_t erase_character() const { return 0x7F; }
    // Before this program replaces itself with another that takes the terminal
    // over (the overlay): puts the user's terminal mode back, stays on the screen.
    virtual void hand_over() {}
    // A look at the keyboard during long work that does not wait: output that has
    // waited long enough for its reader goes out.
    virtual void between_units() {}
    // A row of cells that later flushes show in place of the screen's row `row`, until it is
    // taken down: a line that is not part of the screen (the progress of long work), so that
    // the screen under it stays as it is. Backends that show nothing ignore it.
    virtual void set_overlay(int /*row*/, std::span<const Cell> /*cells*/) {}
    // Takes the overlay down: the next flush shows the screen's own row again.
    virtual void clear_overlay() {}
    // Whether an overlay is up.
    virtual bool overlay_shown() const { return false; }

    // Takes the screen it shows, for a backend that follows the rows leaving it.
    virtual void attach(Screen&) {}
    // A pipe run, where a question would have waited for the screen to be read: prints
    // the screen's rows as they stand, for a display that the screen under it replaces.
    virtual void print_screen(const Screen&) {}

    // Ends the display at program exit: the last screen is left where the user can see it.
    virtual void finish(const Screen& screen) = 0;
    // False when what the backend printed could not all be written (a full disk).
    virtual bool output_complete() const { return true; }
};

struct BackendOptions {
    bool headless = false;
    // Headless: at exit print what was shown (scrolled lines, then the screen) to this stream.
    bool print_transcript = false;
};

// The terminal backend (on the controlling terminal, described by terminfo); nullptr with a
// message in error when the terminal cannot be used.
std::unique_ptr<Backend> make_terminal_backend(std::string& error);
// The headless backend; print_transcript: what was shown goes to standard output
// (the rows leaving the screen as they leave, the screen at exit).
std::unique_ptr<Backend> make_headless_backend(bool print_transcript, bool pipe_run = false);

}  // namespace tuvo
