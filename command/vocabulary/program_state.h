// The one program-state object: it owns every table of every subsystem,
// allocated once at start-up, and is passed to the code that needs it. Nothing
// else in TUVO holds mutable state across commands.
#pragma once

#include <array>
#include <cstddef>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command/vocabulary/command_file_interface.h"
#include "command/vocabulary/file_list.h"
#include "command/vocabulary/options.h"
#include "command/vocabulary/settings.h"
#include "command/vocabulary/tree_table.h"
#include "platform/drives.h"
#include "screen/backend.h"
#include "screen/keyboard.h"
#include "screen/progress_line.h"
#include "screen/screen.h"

namespace tuvo {

// What the main loop does with a line it runs, as the line reader marked it.
enum class HistoryMark { record, replace_newest, do_not_record };

// The named points at which other parts of the program resume the main loop.
// open_menus: the menu key at the prompt, whose menus the main loop opens.
enum class LoopStep {
    next_piece,
    read_next_line,
    run_input_line,
    split_input_line,
    open_menus,
    end
};

struct CommandHistory {
    static constexpr std::size_t kEntries = 10;
    std::array<std::string, kEntries> entries;  // entry 0 is the newest

    // Records a line as the history mark says.
    void record(const std::string& line, HistoryMark mark);
};

struct MainLoopState {
    static constexpr std::size_t kLineCapacity = 77;

    std::string input_line;
    std::size_t scan = 0;  // where the next piece of the input line starts
    std::string current_command;
    bool one_shot = false;
    HistoryMark history_mark = HistoryMark::record;
    LoopStep resume = LoopStep::read_next_line;
    char saved_drive = 'C';
    std::string saved_directory = "\\";
    bool directory_prompt = false;  // $P in PROMPT
    bool two_line_prompt = false;   // $_ after $P
    bool prompt_line_pending = false;
    bool function_key_window_shown = false;  // area 1 then holds the screen under it
    std::string last_shown_time;  // the clock text on row 1; empty while no clock is shown
    bool date_shown = false;      // the date is shown beside the clock
    bool network_offered = false;
    std::string drive_list;
};

// What the menus remember for the whole run: the menu last open (0 File to 3
// Misc) and the entry last highlighted in each pull-down list, counted from 0.
struct MenuMemory {
    static constexpr std::size_t kMenus = 4;
    int current_menu = 0;
    std::array<int, kMenus> menu_entries{};
    int attr_clear_entry = 0;
    int attr_set_entry = 0;
};

// What the viewer keeps beyond one file: the speed lives for the whole run,
// the search text for one command (the caller empties it when a command starts).
struct ViewerState {
    static constexpr int kFastest = 1;
    static constexpr int kSlow = 3001;
    static constexpr int kStep = 500;

    int speed = kFastest;
    std::string search_text;
};

// What a run has met that its exit status tells a script: a numbered message
// shown, a comparison that found a difference, a search that found nothing, and
// the status of a shell command that was the last piece run.
struct RunStatus {
    bool message_shown = false;
    bool difference_found = false;
    bool search_ran = false;
    bool match_found = false;
    std::optional<int> shell_status;  // kept only while no other piece has run after it

    // A one-shot run that ended with a shell command ends with its status, as a shell
    // script does; any other ends with 0 when none of these happened, else with 1.
    int one_shot_exit_code() const {
        if (shell_status) return *shell_status;
        return message_shown || difference_found || (search_ran && !match_found) ? 1 : 0;
    }
};

// An allocator whose elements start undefined: a buffer made at start-up then costs
// no writing, nor any memory until it is used (every user writes before it reads).
template <class T>
class UninitializedAllocator : public std::allocator<T> {
  public:
    using std::allocator<T>::allocator;

    template <class U>
    void construct(U* place) noexcept {
        ::new (static_cast<void*>(place)) U;
    }
};

// A buffer of bytes that start undefined.
using ByteBuffer = std::vector<unsigned char, UninitializedAllocator<unsigned char>>;

// Everything TUVO keeps while it runs.
struct ProgramState {
    static constexpr std::size_t kCopyBufferSize = 61440;
    static constexpr std::size_t kTextBufferSize = 4096;

    ProgramState(std::unique_ptr<Backend> backend_in, int rows, platform::Drives drives_in,
                 ProgramOptions options_in);
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    ProgramOptions options;  // the options the program was started with
    std::unique_ptr<Backend> backend;
    Screen screen;
    Keyboard keyboard;
    ProgressLine progress;  // the line that long work shows how far it has come on
    platform::Drives drives;
    Settings settings;
    CommandHistory history;
    MainLoopState loop;
    MenuMemory menus;
    std::unique_ptr<CommandFile> command_file;  // the command file being read, if any
    ByteBuffer copy_buffer;                     // the block buffer of copies and views
    ByteBuffer text_buffer;                     // the output buffer of line copies
    std::ofstream key_log;                      // --key-log: the name of every key read
    FileList file_list;                         // the selected files of the running command
    TreeTable tree;                             // the directories found by the last /TD
    ViewerState viewer;                         // the viewer's speed and search text
    bool keep_file_list_frame = false;          // Ctrl+F5: the next /LD lists into the frame
    RunStatus run_status;                       // for the exit status of a one-shot run
    bool deletes_to_trash = false;              // a delete moves files to the Trash
};

}  // namespace tuvo
