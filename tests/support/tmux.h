// Tests in a real terminal: a tmux server on a socket of its own, one session
// of a chosen size running a command, keys sent as tmux names them, the pane's
// text read back. The server goes when the session object goes.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/run_tuvo.h"

namespace tuvo::test {

// Whether tmux is installed here.
bool tmux_installed();

// Calls condition every few milliseconds until it holds; false after timeout.
bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

struct TmuxOptions {
    int columns = 80;
    int rows = 25;
    std::vector<std::string> env;       // NAME=VALUE for the command (TERM too: tmux sets its own)
    std::vector<std::string> settings;  // more lines of tmux configuration ("set -g ...")
};

class TmuxSession {
  public:
    // Starts the server and a detached session whose one pane runs command (a
    // shell command line). The pane stays after the command ends.
    explicit TmuxSession(const std::string& command, const TmuxOptions& options = {});
    // Ends the server, and the pane's command with it.
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Whether the session could be started.
    bool started() const { return started_; }
    // Sends keys by their tmux names ("F1", "C-F5", "M-c", "Enter", "NPage").
    bool send_keys(const std::vector<std::string>& keys) const;
    // Sends text as typed, character by character.
    bool send_text(const std::string& text) const;
    // The pane's text, one line per row; with_attributes adds the escape
    // sequences of colours and attributes.
    std::string capture(bool with_attributes = false) const;
    // The pane's rows.
    std::vector<std::string> capture_rows() const;
    // Waits until text appears on the pane.
    bool wait_for_text(const std::string& text, std::chrono::milliseconds timeout) const;
    // Waits until the pane's command has ended.
    bool wait_for_exit(std::chrono::milliseconds timeout) const;
    // The pane's terminal device (writing to it draws on the pane).
    std::string pane_tty() const;
    // Gives the session's window a new size.
    bool resize(int columns, int rows) const;
    // A tmux format expanded for the pane ("#{alternate_on}"), its line end removed.
    std::string format(const std::string& text) const;
    // The process the pane's shell is running (its first child), 0 when there is none.
    int pane_child() const;

  private:
    // Runs tmux with args on this session's socket; its standard output in out.
    bool tmux(const std::vector<std::string>& args, std::string* out = nullptr) const;

    TempDir dir_;
    std::string socket_;
    bool started_ = false;
};

}  // namespace tuvo::test
