// The main loop as a cycle of named steps. Each step either goes on to the
// next one or jumps to a named step; other parts of the program (the line
// reader, the stored-commands screen, the file-list screen) resume the loop by
// setting the step to run next.
#include "command/main_loop.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "command/commands.h"
#include "command/shell/shell_command.h"
#include "command/vocabulary/line_split.h"
#include "command/vocabulary/messages.h"
#include "command/vocabulary/prompt.h"
#include "files/line_reader.h"
#include "platform/termination.h"
#include "platform/text.h"
#include "screen/field_entry.h"
#include "screen/questions.h"
#include "system/command_file.h"
#include "system/config.h"
#include "tools/menus.h"

namespace tuvo {
namespace {

bool starts_with_upper(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

void make_saved_drive_current(ProgramState& state) {
    (void)state.drives.select_drive(state.loop.saved_drive);
}

class MainLoop {
  public:
    explicit MainLoop(ProgramState& state) : state_(state), loop_(state.loop) {}

    void run() {
        while (loop_.resume != LoopStep::end) {
            // A termination signal ends the program after the piece it interrupted.
            if (platform::termination_signal() != 0) break;
            switch (loop_.resume) {
                case LoopStep::next_piece:
                    next_piece();
                    break;
                case LoopStep::read_next_line:
                    read_next_line();
                    break;
                case LoopStep::run_input_line:
                    run_input_line();
                    break;
                case LoopStep::split_input_line:
                    split_input_line();
                    break;
                case LoopStep::open_menus:
                    loop_.resume = open_menus(state_, MenuOrigin::menu_key);
                    break;
                case LoopStep::end:
                    break;
            }
        }
    }

  private:
    // Step 1: more pieces in the line, or the line is done.
    void next_piece() {
        if (loop_.scan < loop_.input_line.size()) {
            loop_.resume = LoopStep::split_input_line;
            return;
        }
        make_saved_drive_current(state_);
        if (!state_.command_file && loop_.one_shot) {
            loop_.resume = LoopStep::end;
            return;
        }
        loop_.resume = LoopStep::read_next_line;
    }

    // Step 3 and 4: the next line from the command file, else from the keyboard.
    void read_next_line() {
        // The keyboard is looked at between two lines of a command file, so that
        // Ctrl+C ends one that never ends (one that runs itself, say); other typed
        // keys wait for the prompt.
        if (state_.command_file) {
            std::string line;
            const bool cancelled = state_.keyboard.ctrl_c_typed_ahead();
            if (cancelled) show_line(state_.screen, "^C");
            if (!cancelled && state_.command_file->next_line(line)) {
                loop_.input_line = std::string(trim_right(line));
                line_from_file_ = true;
                loop_.resume = LoopStep::run_input_line;
                return;
            }
            state_.command_file.reset();
            if (loop_.one_shot) {
                loop_.resume = LoopStep::end;
                return;
            }
        }
        line_from_file_ = false;
        loop_.resume = read_keyboard_line(state_);
    }

    // Step 5: definition lines, blank lines and the history.
    void run_input_line() {
        if (run_definition_line(state_, loop_.input_line)) {
            loop_.resume = LoopStep::read_next_line;
            return;
        }
        if (trim_right(loop_.input_line).empty()) {
            loop_.resume = LoopStep::read_next_line;
            return;
        }
        if (!state_.command_file && !line_from_file_) {
            state_.history.record(loop_.input_line, loop_.history_mark);
        }
        loop_.history_mark = HistoryMark::record;
        loop_.scan = 0;
        loop_.resume = LoopStep::split_input_line;
    }

    // Steps 6 to 11: one piece of the line.
    void split_input_line() {
        loop_.resume = LoopStep::next_piece;
        std::string piece =
            take_piece(loop_.input_line, loop_.scan, state_.settings.command_separator);
        loop_.current_command = piece;
        if (piece.empty()) return;
        // Only the last piece run can give the run the status of a shell command.
        state_.run_status.shell_status.reset();
        if (piece.front() == '=' && run_configuration_line(state_, piece)) return;
        if (line_from_file_ && !run_directive(piece)) return;
        make_saved_drive_current(state_);
        if (piece.front() == '~') {
            wait_for_any_key(piece.substr(1));
            return;
        }
        if (starts_with_upper(piece, "=EXKEY")) {
            run_function_key(piece);
            return;
        }
        switch (classify_piece(piece)) {
            case PieceKind::clear_screen:
                state_.screen.full_window();
                state_.screen.clear_window();
                return;
            case PieceKind::dos_command:
                if (!done_by_tuvo(piece)) {
                    piece = with_following_shell_pieces(piece);
                    loop_.current_command = piece;
                }
                run_dos_command(state_, piece);
                return;
            case PieceKind::tuvo_command:
                if (run_tuvo_command(state_, piece) == CommandOutcome::end_program) {
                    loop_.resume = LoopStep::end;
                }
                return;
        }
    }

    // A shell command runs on over the separators that follow it as long as
    // what follows them is shell text too, so that pipelines reach the shell as
    // they were typed ("ls | grep x | wc -l"). A TUVO command, a configuration
    // line, a directive, CLS, a drive change or CD after a separator ends it.
    std::string with_following_shell_pieces(std::string shell_line) {
        const std::string& line = loop_.input_line;
        const char separator = state_.settings.command_separator;
        while (loop_.scan < line.size()) {
            const std::size_t end = piece_end(line, loop_.scan, separator);
            const std::string_view raw =
                std::string_view(line).substr(loop_.scan, end - loop_.scan);
            const std::string_view next =
                raw.substr(std::min(raw.find_first_not_of(' '), raw.size()));
            if (!next.empty() && !continues_shell_line(next)) break;
            shell_line += separator;
            shell_line += raw;
            loop_.scan = end < line.size() ? end + 1 : end;
        }
        return shell_line;
    }

    bool continues_shell_line(std::string_view piece) const {
        if (piece.front() == '=' || piece.front() == '~') return false;
        if (line_from_file_ &&
            (piece.front() == ';' || piece.front() == '+' || piece.front() == '!'))
            return false;
        return classify_piece(piece) == PieceKind::dos_command && !done_by_tuvo(piece);
    }

    // Step 8: the directives of a command file. False when nothing more is to be done.
    bool run_directive(const std::string& piece) {
        switch (piece.front()) {
            case ';':
                show_line(state_.screen, std::string_view(piece).substr(1));
                return false;
            case '+':
                state_.screen.full_window();
                state_.screen.clear_window();
                show_line(state_.screen, std::string_view(piece).substr(1));
                return false;
            case '~':
                return true;
            case '!': {
                state_.screen.write(std::string_view(piece).substr(1));
                state_.screen.newline();
                if (!ask_continue(state_.screen, state_.keyboard)) {
                    state_.command_file.reset();
                    loop_.input_line.clear();
                    loop_.scan = 0;
                    if (loop_.one_shot) loop_.resume = LoopStep::end;
                }
                return false;
            }
            default:
                echo_command_line(state_, piece);
                return true;
        }
    }

    // Step 9: a piece starting with "~" waits for a key and runs nothing.
    void wait_for_any_key(std::string_view text) {
        if (skip_wait_in_pipe_run(state_.screen, state_.keyboard)) return;
        state_.screen.write(text);
        state_.screen.write(kContinuePrompt);
        state_.keyboard.wait();
        erase_current_line();
    }

    // Step 10: =EXKEYn runs function-key command n in place of the rest of the line.
    void run_function_key(const std::string& piece) {
        loop_.input_line.clear();
        loop_.scan = 0;
        char digit = piece.size() > 6 ? piece[6] : ' ';
        if (!std::isdigit(static_cast<unsigned char>(digit))) {
            loop_.resume = LoopStep::read_next_line;
            return;
        }
        std::size_t slot = digit == '0' ? 9 : static_cast<std::size_t>(digit - '1');
        loop_.input_line = state_.settings.function_keys[slot];
        if (!state_.command_file) {
            echo_command_line(state_, loop_.input_line);
            loop_.history_mark = HistoryMark::record;
        } else {
            loop_.history_mark = HistoryMark::do_not_record;
        }
        loop_.resume = LoopStep::run_input_line;
    }

    void erase_current_line() {
        state_.screen.carriage_return();
        state_.screen.clear_to_eol();
    }

    ProgramState& state_;
    MainLoopState& loop_;
    bool line_from_file_ = false;
};

}  // namespace

void run_main_loop(ProgramState& state) {
    MainLoop(state).run();
}

}  // namespace tuvo
