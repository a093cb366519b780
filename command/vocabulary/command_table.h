// The command table and the switch table of TUVO's command language: for each
// of the 31 commands the operands it takes and the switches it accepts, and the
// 20 option switches with their letters, menu texts and arguments. Read by the
// parser, the executor and the menus.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace tuvo {

// The command numbers 1 to 31; the enumerator's value is the number.
enum class CommandId {
    copy = 1,             // chosen by an output drive or directory
    display,              // chosen by no output or a console device
    print,                // chosen by a printer device
    move_files,           // /MF
    clear_attributes,     // /AC
    set_attributes,       // /AS
    compare_files,        // /QF
    delete_files,         // /DE
    destroy_files,        // /DF
    edit_file,            // /EF
    rename_files,         // /RF
    search_files,         // /TF
    long_listing,         // /LD
    short_listing,        // /SD
    compare_directories,  // /QD
    duplicates,           // /DD
    change_directory,     // /CD
    make_directory,       // /MD
    remove_directory,     // /RD
    tree,                 // /TD
    make_volume_label,    // /MV
    change_drive,         // /CX
    free_space,           // /SX
    disk_information,     // /IX
    system_information,   // /IS
    ascii_table,          // /AT
    stored_commands,      // /SC
    command_file,         // /XC
    save_configuration,   // /WC
    evaluate,             // /MA
    help,                 // /HE
};

inline constexpr int kCommandCount = 31;

// The command number, 1 to 31.
constexpr int command_number(CommandId id) {
    return static_cast<int>(id);
}
// Whether a table with one entry a command, each naming its command, holds them in
// command-number order; the tables beside the command table assert it, so that a
// command added without its entry stops the build.
template <class Entry>
constexpr bool in_command_order(const std::array<Entry, kCommandCount>& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (command_number(table[i].command) != static_cast<int>(i) + 1) return false;
    }
    return true;
}

// Rows before this one are chosen by the output and can never be typed.
inline constexpr CommandId kFirstTypedCommand = CommandId::move_files;

// The operand the menus ask for (column 4).
enum class OperandForm { none, file_specs, directory_name, directory_move, drive, file_to_write };

// Whether the part before "=" is allowed (column 5).
enum class OutputRule { not_allowed, required, optional };

// The yes/no columns 6 to 9 of a row, one bit each; a row names those that are yes.
enum class CommandFlag : unsigned {
    none = 0,
    direct_call = 1U << 0,        // column 6: the handler runs once, without directory set-up
    spool_file = 1U << 1,         // column 7: an output names a spool file to write
    no_all_drives = 1U << 2,      // column 8: "*:" and "?:" are refused as input drive
    directory_operand = 1U << 3,  // column 9: the operand is a directory path taken whole
};

constexpr CommandFlag operator|(CommandFlag a, CommandFlag b) {
    return static_cast<CommandFlag>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

struct CommandRow {
    CommandId id;
    std::string_view name;     // three characters with the slash; rows 1-3: "   ", "KB:", "LP:"
    std::string_view op_name;  // the word of reports and prompts; empty when the row has none
    OperandForm operand_form;
    OutputRule output;
    CommandFlag flags = CommandFlag::none;
    std::string_view allowed_switches;  // the letters of the accepted switches

    constexpr bool has(CommandFlag flag) const {
        return (static_cast<unsigned>(flags) & static_cast<unsigned>(flag)) != 0;
    }
};

// The option switches in their fixed order (also the order of the menus' option list).
enum class SwitchId {
    mark,            // /MK
    confirm,         // /CO
    select_clear,    // /BC
    select_set,      // /BS
    after,           // /AF
    before,          // /BE
    use_tree,        // /UT
    sort_date,       // /DS
    sort_extension,  // /ES
    sort_size,       // /SS
    unsorted,        // /US
    no_warning,      // /NW
    form_feed,       // /FF
    page_length,     // /PL
    clear_archive,   // /CA
    no_overwrite,    // /NO
    concatenate,     // /CC
    both,            // /BO
    differences,     // /DI
    first_only,      // /FI
};

inline constexpr int kSwitchCount = 20;

// What follows a switch name.
enum class SwitchArgument {
    none,
    attribute_letter,  // exactly one attribute letter, required
    date_time,         // YYMMDD or YYMMDDHHMM, required
    option_a,          // an optional letter A
    page_length,       // an optional number 1 to 65,535
};

struct SwitchSpec {
    SwitchId id;
    int number;  // 1 to 20
    std::string_view name;
    char letter;  // the letter that the command table's allowed switches list
    std::string_view option_text;
    SwitchArgument argument;
};

// All 31 rows in command-number order.
std::span<const CommandRow, kCommandCount> command_table();

// All 20 switches in switch order.
std::span<const SwitchSpec, kSwitchCount> switch_table();

// The row of a command.
const CommandRow& command_row(CommandId id);

// The entry of a switch.
const SwitchSpec& switch_spec(SwitchId id);

// The typed command (rows 4 to 31) named by a slash and two letters, any case; null if none.
const CommandRow* find_typed_command(std::string_view name);

// The switch named by a slash and two letters, any case; null if none.
const SwitchSpec* find_switch(std::string_view name);

// Whether the command accepts the switch.
bool allows_switch(const CommandRow& row, SwitchId id);

// The op name in its 13-character field, blank-padded (all blanks when the row has none).
std::string op_name_field(const CommandRow& row);

// Characters 2-3 of the row's name: "  " for Copy, "B:" for Display, "MF" for /MF.
std::string_view command_name_field(const CommandRow& row);

}  // namespace tuvo
