// The carried state: everything that survives the chain from tuvo to tuvo.ov1
// and back. Both programs encode and decode it with this one module, so they
// always agree on its layout. The encoding starts with a magic word and a
// version; a block that does not decode completely is refused as a whole.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "command/vocabulary/settings.h"
#include "screen/cell.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace tuvo {

struct CarriedDrive {
    char letter = 'C';
    std::string host_root;
    std::string label;
    std::string current_dir;  // DOS form, with its leading backslash
};

struct CarriedScreen {
    int rows = 25;
    std::vector<Cell> cells;  // 80 x rows, row by row
    WindowState window;
    std::vector<std::string> scrolled_off;  // the transcript of lines scrolled off the top
};

struct CarriedState {
    static constexpr std::uint16_t kVersion = 4;
    static constexpr std::size_t kHistoryEntries = 10;

    CarriedScreen screen;
    bool overlay = false;  // on while tuvo.ov1 runs for tuvo
    char work_field = ' ';
    char saved_drive = 'C';
    std::string saved_directory = "\\";
    char second_drive = 'C';
    std::string second_directory = "\\";

    bool directory_prompt = false;
    bool two_line_prompt = false;
    bool prompt_line_pending = false;
    bool network_offered = false;

    std::uint8_t current_menu = 0;
    std::array<std::uint8_t, 4> menu_entries{};

    bool command_file_active = false;
    std::string command_file_host_path;
    std::uint64_t command_file_offset = 0;

    std::string current_command;
    std::string input_line;
    std::uint32_t scan = 0;
    std::array<std::string, kHistoryEntries> history;
    Settings settings;

    std::uint32_t tree_capacity = 50;
    std::uint32_t file_list_capacity = 500;
    std::uint32_t full_size_kb = 203;

    // The machine around the program: the drive table with every drive's current
    // directory, and the session of the test interface.
    std::vector<CarriedDrive> drives;
    char current_drive = 'C';
    bool headless = false;
    bool pipe_run = false;  // a one-shot run into a pipe: no paging questions on either side
    std::optional<std::string> dump;
    std::optional<std::string> dump_attrs;
    std::optional<std::string> key_log;
    std::optional<std::string> printer;
    std::optional<std::string> cwd_file;
    bool deletes_to_trash = false;  // as the session decided it at its start
    bool scripted = false;
    std::vector<ScriptKey> script;
};

// The bytes of a carried state.
std::vector<std::uint8_t> encode_carried_state(const CarriedState& state);

// The carried state in bytes, or nullopt with a reason when they do not decode completely.
std::optional<CarriedState> decode_carried_state(const std::vector<std::uint8_t>& bytes,
                                                 std::string& error);

}  // namespace tuvo
