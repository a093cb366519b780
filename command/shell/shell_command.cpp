// Shell commands typed at TUVO's prompt. Drive changes ("D:") and CD in DOS
// notation are carried out by TUVO itself, as they were the DOS interpreter's
// own commands; every other command runs through the interpreter, resident
// inside TUVO's screen or, in overlay mode, through tuvo.ov1.
#include "command/shell/shell_command.h"

#include <cctype>
#include <optional>

#include "command/hand_over/hand_over.h"
#include "command/shell/shell_out.h"
#include "command/shell/timing_line.h"
#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/messages.h"
#include "platform/cp437.h"
#include "platform/environment.h"
#include "platform/text.h"
#include "platform/time_of_day.h"
#include "screen/questions.h"

namespace tuvo {
namespace {

constexpr std::string_view kInvalidDrive = "Invalid drive specification";
constexpr std::string_view kInvalidDirectory = "Invalid directory";
// Characters that make a CD argument the shell's business rather than a DOS path.
constexpr std::string_view kShellCharacters = "/\"'~$`*?&|;<>(){}[]!#";

// A piece that is only a drive letter and a colon: the drive to make current.
std::optional<char> drive_change(std::string_view piece) {
    piece = trimmed(piece);
    if (piece.size() == 2 && piece[1] == ':' &&
        std::isalpha(static_cast<unsigned char>(piece[0]))) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(piece[0])));
    }
    return std::nullopt;
}

// The argument of a CD or CHDIR written in DOS notation, if the piece is one.
std::optional<std::string> dos_change_directory(std::string_view piece) {
    piece = trimmed(piece);
    std::size_t word_end = piece.find_first_of(" \\.");
    std::string word = upper_cased(piece.substr(0, word_end));
    if (word != "CD" && word != "CHDIR") return std::nullopt;
    std::string_view rest = trimmed(piece.substr(word.size()));
    if (rest.find_first_of(kShellCharacters) != std::string_view::npos) return std::nullopt;
    return upper_cased(rest);
}

// CD as the DOS interpreter did it: no argument (or a drive) shows the current
// directory, a path changes it on its drive without making that drive current.
void change_directory_as_dos(ProgramState& state, const std::string& argument) {
    platform::Drives& drives = state.drives;
    char letter = drives.current_drive();
    std::string path = argument;
    if (path.size() >= 2 && path[1] == ':') {
        letter = path[0];
        path.erase(0, 2);
    }
    if (!drives.exists(letter)) {
        show_line(state.screen, kInvalidDrive);
        return;
    }
    if (path.empty()) {
        show_line(state.screen, std::string(1, letter) + ":" + drives.current_directory(letter));
        return;
    }
    if (drives.change_directory(letter, path) != platform::DosStatus::ok) {
        show_line(state.screen, kInvalidDirectory);
    }
}

// Steps 1 to 6 of a resident run; false when the interpreter could not be run.
bool run_interpreter(ProgramState& state, std::string_view command) {
    Screen& screen = state.screen;
    std::string start = platform::time_of_day_text();
    // The line was typed in code page 437; the shell reads UTF-8.
    const std::string host_command = cp437::host_text(command);
    ShellRequest request;
    request.command = host_command;
    request.host_directory = state.drives.host_current_directory(state.drives.current_drive());
    request.environment = platform::environment_strings();
    request.break_checking = state.backend->break_checking();
    request.erase_character = state.backend->erase_character();
    ShellOutcome outcome = run_shell_out(screen, state.keyboard, *state.backend, request);
    std::string stop = platform::time_of_day_text();
    if (screen.col() > 1) screen.newline();
    // The Ctrl-Break state the command left in force becomes the user's.
    if (outcome.break_checking) state.backend->set_break_checking(*outcome.break_checking);
    if (!outcome.started) {
        show_message_line(state, Message{MessageId::shell_not_found, {}});
        return false;
    }
    state.run_status.shell_status = outcome.exit_status;
    if (state.settings.timing) show_line(state.screen, timing_line(start, stop));
    // A last directory outside every drive leaves the current directory as it was.
    if (outcome.final_directory) (void)state.drives.adopt_host_directory(*outcome.final_directory);
    return true;
}

// Overlay mode: hands the state to tuvo.ov1, which runs the command and chains
// back. Returns only when tuvo.ov1 cannot be started, after telling the user.
void chain_to_overlay(ProgramState& state) {
    chain_to_program_beside(state, "tuvo.ov1");
    show_message_line(state, Message{MessageId::overlay_not_found, {}});
    show_continue_prompt(state);
}

}  // namespace

void show_continue_prompt(ProgramState& state) {
    Screen& screen = state.screen;
    if (skip_wait_in_pipe_run(screen, state.keyboard)) return;
    WindowState before = screen.state();
    screen.full_window();
    screen.move_to(1, screen.rows());
    write_continue_prompt(screen);
    state.keyboard.wait();
    screen.move_to(1, screen.rows());
    screen.clear_to_eol();
    screen.set_state(before);
}

void run_resident_command(ProgramState& state, std::string_view command) {
    run_interpreter(state, command);
}

void after_dos_command(ProgramState& state) {
    state.loop.saved_drive = state.drives.current_drive();
    state.loop.saved_directory = state.drives.current_directory(state.loop.saved_drive);
    state.loop.drive_list = state.drives.drive_list();
}

bool done_by_tuvo(std::string_view piece) {
    return drive_change(piece) || dos_change_directory(piece);
}

void run_dos_command(ProgramState& state, std::string_view piece) {
    if (auto drive = drive_change(piece)) {
        if (state.drives.select_drive(*drive) != platform::DosStatus::ok) {
            show_line(state.screen, kInvalidDrive);
        }
    } else if (auto target = dos_change_directory(piece)) {
        change_directory_as_dos(state, *target);
    } else {
        if (state.settings.overlay) chain_to_overlay(state);
        run_interpreter(state, piece);
    }
    after_dos_command(state);
}

}  // namespace tuvo
