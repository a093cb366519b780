// The resident run of one shell command inside TUVO's screen: the interpreter
// runs in a pseudo-terminal of the screen's size, its output is interpreted as an
// xterm would and appears in place at TUVO's cursor, scrolling the whole screen
// as on DOS (rows scrolled off go to the screen's transcript), and the keys the
// user types, and the script keys written {~Name}, go to it while it runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/backend.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace tuvo {

struct ShellRequest {
    std::string_view command;              // in UTF-8, run as typed; empty: an interactive shell
    std::string host_directory;            // where the command starts
    std::vector<std::string> environment;  // NAME=VALUE; COMSPEC or SHELL picks the interpreter
    bool break_checking = true;            // the user's Ctrl-Break state, in force while it runs
    std::uint8_t erase_character = 0x7F;   // the byte the user's terminal sends for Backspace
};

struct ShellOutcome {
    bool started = false;  // false: the interpreter could not be run (X32)
    std::string error;     // why it could not
    int exit_status = 0;   // as the shell reports it: the exit code, or 128 + the signal
    // The host directory the shell ended in, when its interpreter reports it.
    std::optional<std::string> final_directory;
    // The Ctrl-Break state in force when the command ended (it may have changed it).
    std::optional<bool> break_checking;
};

// Runs one command and waits for it; the screen's window is the full screen
// afterwards, with the cursor where the command left it.
ShellOutcome run_shell_out(Screen& screen, Keyboard& keyboard, Backend& backend,
                           const ShellRequest& request);

}  // namespace tuvo
