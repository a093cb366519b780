// Capturing and applying the carried state.
#include "command/hand_over/hand_over.h"

#include "platform/environment.h"
#include "platform/program_chain.h"
#include "system/command_file.h"

namespace tuvo {

// Copies the running program's state into a CarriedState, sends it to the program that takes this
// one's place, and puts a received one back into a ProgramState. chain_to_program_beside drives
// the sending side: capture, encode, give up the terminal, replace the process. On the receiving
// side restore_session_options and carried_drive_mappings work without a ProgramState, so they can
// run before there is one; apply_carried_state then fills that state in and sets the step at which
// the main loop goes on.
CarriedState capture_carried_state(const ProgramState& state, const ProgramOptions& options) {
    CarriedState cs;
    const Screen& screen = state.screen;
    cs.screen.rows = screen.rows();
    cs.screen.cells.reserve(static_cast<std::size_t>(Screen::kColumns * screen.rows()));
    // apply_carried_state walks the cells in this same order with a running index, so the two
    // loops have to change together.
    for (int row = 1; row <= screen.rows(); ++row) {
        for (int col = 1; col <= Screen::kColumns; ++col)
            cs.screen.cells.push_back(screen.cell(col, row));
    }
    cs.screen.window = screen.state();
    cs.screen.scrolled_off.assign(screen.scrolled_off().begin(), screen.scrolled_off().end());

    const MainLoopState& loop = state.loop;
    cs.overlay = true;
    cs.saved_drive = loop.saved_drive;
    // The directory comes from the drive table, not from loop.saved_directory, so it is the one
    // the drive is in now.
    cs.saved_directory = state.drives.current_directory(loop.saved_drive);
    cs.second_drive = state.drives.current_drive();
    cs.second_directory = state.drives.current_directory(cs.second_drive);
    cs.directory_prompt = loop.directory_prompt;
    cs.two_line_prompt = loop.two_line_prompt;
    cs.prompt_line_pending = loop.prompt_line_pending;
    cs.network_offered = loop.network_offered;
    cs.current_menu = static_cast<std::uint8_t>(state.menus.current_menu);
    for (std::size_t i = 0; i < cs.menu_entries.size(); ++i)
        cs.menu_entries[i] = static_cast<std::uint8_t>(state.menus.menu_entries[i]);
    if (state.command_file) {
        cs.command_file_active = true;
        // An open file cannot go into the block, so its path and offset stand for it and the other
        // side opens it again at that place.
        cs.command_file_host_path = state.command_file->host_path();
        cs.command_file_offset = state.command_file->offset();
    }
    cs.current_command = loop.current_command;
    cs.input_line = loop.input_line;
    // The decoder refuses a scan beyond the end of the line, so 12 in a line of 9 characters is
    // written as 9.
    cs.scan = static_cast<std::uint32_t>(std::min(loop.scan, loop.input_line.size()));
    cs.history = state.history.entries;
    cs.settings = state.settings;
    cs.settings.screen_rows = screen.rows();

    for (char letter : state.drives.drive_list()) {
        cs.drives.push_back({letter, state.drives.host_root(letter),
                             state.drives.volume_label(letter).value_or(""),
                             state.drives.current_directory(letter)});
    }
    cs.current_drive = state.drives.current_drive();
    cs.headless = !state.backend->interactive();
    cs.pipe_run = state.backend->pipe_run();
    cs.dump = options.dump;
    cs.dump_attrs = options.dump_attrs;
    cs.key_log = options.key_log;
    cs.printer = options.printer;
    cs.cwd_file = options.cwd_file;
    cs.deletes_to_trash = state.deletes_to_trash;
    cs.scripted = state.keyboard.scripted();
    cs.script = state.keyboard.pending_keys();
    return cs;
}

void restore_session_options(const CarriedState& carried, ProgramOptions& options) {
    options.headless = carried.headless;
    options.pipe_run = carried.pipe_run;
    options.dump = carried.dump;
    options.dump_attrs = carried.dump_attrs;
    options.key_log = carried.key_log;
    options.printer = carried.printer;
    options.cwd_file = carried.cwd_file;
    // The chained program is no longer one-shot: the choice made at the start holds on.
    options.trash = carried.deletes_to_trash;
    options.rows = carried.screen.rows;
    // The rest of the line travels as input_line and scan, so no command tail is kept.
    options.tail.reset();
    options.drives.clear();
    for (const auto& d : carried.drives) {
        // Builds the text form of a mapping: letter D, root /srv/data and label WORK give
        // D=/srv/data:WORK, and without a label the colon is left out too.
        std::string mapping = std::string(1, d.letter) + "=" + d.host_root;
        if (!d.label.empty()) mapping += ":" + d.label;
        options.drives.push_back(mapping);
    }
}

std::vector<platform::DriveMapping> carried_drive_mappings(const CarriedState& carried) {
    std::vector<platform::DriveMapping> mappings;
    for (const auto& d : carried.drives)
        mappings.push_back({d.letter, d.host_root, d.label});
    return mappings;
}

void apply_carried_state(const CarriedState& carried, ProgramState& state) {
    Screen& screen = state.screen;
    // With another row count the cells and the window state are left alone, as they are laid out
    // for the carried number of rows. The scrolled-off lines are taken over either way.
    if (carried.screen.rows == screen.rows()) {
        std::size_t i = 0;
        for (int row = 1; row <= screen.rows(); ++row) {
            for (int col = 1; col <= Screen::kColumns; ++col)
                screen.cell_at(col, row) = carried.screen.cells[i++];
        }
        screen.set_state(carried.screen.window);
    }
    screen.set_scrolled_off(
        {carried.screen.scrolled_off.begin(), carried.screen.scrolled_off.end()});

    // A directory that has gone meanwhile leaves its drive at the directory it had.
    for (const auto& d : carried.drives)
        (void)state.drives.change_directory(d.letter, d.current_dir);
    (void)state.drives.select_drive(carried.current_drive);

    MainLoopState& loop = state.loop;
    loop.saved_drive = carried.saved_drive;
    loop.saved_directory = carried.saved_directory;
    loop.directory_prompt = carried.directory_prompt;
    loop.two_line_prompt = carried.two_line_prompt;
    loop.prompt_line_pending = carried.prompt_line_pending;
    loop.network_offered = carried.network_offered;
    state.menus.current_menu = carried.current_menu;
    for (std::size_t i = 0; i < carried.menu_entries.size(); ++i)
        state.menus.menu_entries[i] = carried.menu_entries[i];
    loop.current_command = carried.current_command;
    loop.input_line = carried.input_line;
    loop.scan = carried.scan;
    loop.drive_list = state.drives.drive_list();
    state.history.entries = carried.history;
    state.settings = carried.settings;
    // Has to follow the copy of the settings, which brings the carried row count along; the screen
    // that is really there decides.
    state.settings.screen_rows = screen.rows();
    if (carried.command_file_active) {
        state.command_file =
            open_command_file(carried.command_file_host_path, carried.command_file_offset);
    }
    // Back from a chain the loop goes on after the command that was run.
    loop.one_shot = false;
    // next_piece looks at scan: at 4 in a line of 7 characters the loop splits on from there, at 7
    // it goes for the next line. With one_shot still set it would end the program at that point
    // when no command file is open.
    loop.resume = LoopStep::next_piece;
    // Errors while going back to the saved directory are ignored, as at every return.
    (void)state.drives.select_drive(loop.saved_drive);
    (void)state.drives.change_directory(loop.saved_drive, loop.saved_directory);
}

void chain_to_program_beside(ProgramState& state, std::string_view program_name) {
    std::string program = platform::executable_directory().value_or(".") + "/";
    program += program_name;
    if (!platform::is_executable_file(program)) return;
    const std::vector<std::uint8_t> bytes =
        encode_carried_state(capture_carried_state(state, state.options));
    // The screen is flushed while the terminal is still this program's, then the terminal is given
    // up, and only then is the process replaced. The line after chain_to is reached just when the
    // other program could not be started, and it takes the terminal back.
    state.backend->flush(state.screen);
    state.backend->hand_over();
    platform::chain_to(program, bytes);
    state.backend->resume(state.screen);
}

}  // namespace tuvo
