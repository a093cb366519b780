// The command table and the switch table as data, with their lookups.
#include "command/vocabulary/command_table.h"

#include <cctype>

#include "platform/text.h"

namespace tuvo {
namespace {

using C = CommandId;
using F = OperandForm;
using O = OutputRule;
using K = CommandFlag;

// The letters of the switches accepted by most file commands, and by the listings.
constexpr std::string_view kFileSwitches = "?IbB+-*YJKUW";
// Lacks the '?' and 'I' of kFileSwitches, so a listing row refuses /MK and /CO while it keeps the
// same selection, sorting and /UT letters. Case counts in these strings: 'b' is /BC and 'B' is
// /BS, two different switches.
constexpr std::string_view kListingSwitches = "bB+-*YJKUW";

// One row a command, in command-number order.
constexpr std::array<CommandRow, kCommandCount> kCommands = {{
    {
        .id = C::copy,
        .name = "   ",
        .op_name = "Copy",
        .operand_form = F::file_specs,
        .output = O::required,
        .allowed_switches = "?IbB+-*YJKUWGN<&#",
    },
    {
        .id = C::display,
        .name = "KB:",
        .op_name = "Display",
        .operand_form = F::file_specs,
        .output = O::not_allowed,
        .allowed_switches = "?IbB+-*YJKUWP",
    },
    {
        .id = C::print,
        .name = "LP:",
        .op_name = "Print",
        .operand_form = F::file_specs,
        .output = O::not_allowed,
        .allowed_switches = "?IbB+-*YJKUWFP",
    },
    {
        .id = C::move_files,
        .name = "/MF",
        .op_name = "Move",
        .operand_form = F::file_specs,
        .output = O::required,
        .allowed_switches = "?IbB+-YJKUW",
    },
    {
        .id = C::clear_attributes,
        .name = "/AC",
        .op_name = "Clear attrs",
        .operand_form = F::file_specs,
        .output = O::not_allowed,
        .allowed_switches = kFileSwitches,
    },
    {
        .id = C::set_attributes,
        .name = "/AS",
        .op_name = "Set attrs",
        .operand_form = F::file_specs,
        .output = O::not_allowed,
        .allowed_switches = kFileSwitches,
    },
    {
        .id = C::compare_files,
        .name = "/QF",
        .op_name = "Compare",
        .operand_form = F::file_specs,
        .output = O::required,
        .allowed_switches = "?IbB+-*YJKUW&#",
    },
    {
        .id = C::delete_files,
        .name = "/DE",
        .op_name = "Delete",
        .operand_form = F::file_specs,
        .output = O::not_allowed,
        .allowed_switches = kFileSwitches,
    },
    {
        .id = C::destroy_files,
        .name = "/DF",
        .op_name = "Destroy",
        .operand_form = F::file_specs,
        .output = O::not_allowed,
        .allowed_switches = kFileSwitches,
    },
    {
        .id = C::edit_file,
        .name = "/EF",
        .op_name = "",
        .operand_form = F::none,
        .output = O::not_allowed,
        .allowed_switches = "",
    },
    {
        .id = C::rename_files,
        .name = "/RF",
        .op_name = "Rename",
        .operand_form = F::file_specs,
        .output = O::required,
        .allowed_switches = kFileSwitches,
    },
    {
        .id = C::search_files,
        .name = "/TF",
        .op_name = "Search",
        .operand_form = F::file_specs,
        .output = O::optional,
        .flags = K::spool_file,
        .allowed_switches = "?IbB+-*YJKUW1",
    },
    {
        .id = C::long_listing,
        .name = "/LD",
        .op_name = "Directory of",
        .operand_form = F::file_specs,
        .output = O::optional,
        .flags = K::spool_file,
        .allowed_switches = kListingSwitches,
    },
    {
        .id = C::short_listing,
        .name = "/SD",
        .op_name = "Directory of",
        .operand_form = F::file_specs,
        .output = O::optional,
        .flags = K::spool_file,
        .allowed_switches = kListingSwitches,
    },
    {
        .id = C::compare_directories,
        .name = "/QD",
        .op_name = "",
        .operand_form = F::file_specs,
        .output = O::required,
        .allowed_switches = "bB+-&#",
    },
    {
        .id = C::duplicates,
        .name = "/DD",
        .op_name = "Duplicates of",
        .operand_form = F::file_specs,
        .output = O::not_allowed,
        .flags = K::no_all_drives,
        .allowed_switches = "*",
    },
    {
        .id = C::change_directory,
        .name = "/CD",
        .op_name = "",
        .operand_form = F::directory_name,
        .output = O::not_allowed,
        .flags = K::direct_call | K::directory_operand,
        .allowed_switches = "W",
    },
    {
        .id = C::make_directory,
        .name = "/MD",
        .op_name = "Make dir",
        .operand_form = F::directory_name,
        .output = O::not_allowed,
        .flags = K::direct_call | K::directory_operand,
        .allowed_switches = "W",
    },
    {
        .id = C::remove_directory,
        .name = "/RD",
        .op_name = "Remove dir",
        .operand_form = F::directory_name,
        .output = O::not_allowed,
        .flags = K::directory_operand,
        .allowed_switches = "*W",
    },
    {
        .id = C::tree,
        .name = "/TD",
        .op_name = "",
        .operand_form = F::directory_name,
        .output = O::not_allowed,
        .flags = K::direct_call | K::no_all_drives | K::directory_operand,
        .allowed_switches = "KUW",
    },
    {
        .id = C::make_volume_label,
        .name = "/MV",
        .op_name = "",
        .operand_form = F::directory_move,
        .output = O::not_allowed,
        .flags = K::direct_call | K::no_all_drives,
        .allowed_switches = "W",
    },
    {
        .id = C::change_drive,
        .name = "/CX",
        .op_name = "",
        .operand_form = F::drive,
        .output = O::not_allowed,
        .flags = K::direct_call | K::no_all_drives,
        .allowed_switches = "W",
    },
    {
        .id = C::free_space,
        .name = "/SX",
        .op_name = "",
        .operand_form = F::drive,
        .output = O::not_allowed,
        .flags = K::direct_call,
        .allowed_switches = "",
    },
    {
        .id = C::disk_information,
        .name = "/IX",
        .op_name = "",
        .operand_form = F::drive,
        .output = O::not_allowed,
        .flags = K::direct_call,
        .allowed_switches = "",
    },
    {
        .id = C::system_information,
        .name = "/IS",
        .op_name = "",
        .operand_form = F::none,
        .output = O::not_allowed,
        .flags = K::direct_call | K::no_all_drives,
        .allowed_switches = "",
    },
    {
        .id = C::ascii_table,
        .name = "/AT",
        .op_name = "",
        .operand_form = F::none,
        .output = O::not_allowed,
        .flags = K::direct_call | K::no_all_drives,
        .allowed_switches = "",
    },
    {
        .id = C::stored_commands,
        .name = "/SC",
        .op_name = "",
        .operand_form = F::none,
        .output = O::not_allowed,
        .flags = K::direct_call | K::no_all_drives,
        .allowed_switches = "",
    },
    {
        .id = C::command_file,
        .name = "/XC",
        .op_name = "",
        .operand_form = F::file_specs,
        .output = O::not_allowed,
        .allowed_switches = "",
    },
    {
        .id = C::save_configuration,
        .name = "/WC",
        .op_name = "",
        .operand_form = F::file_to_write,
        .output = O::not_allowed,
        .allowed_switches = "",
    },
    {
        .id = C::evaluate,
        .name = "/MA",
        .op_name = "",
        .operand_form = F::none,
        .output = O::not_allowed,
        .flags = K::direct_call,
        .allowed_switches = "",
    },
    {
        .id = C::help,
        .name = "/HE",
        .op_name = "",
        .operand_form = F::none,
        .output = O::not_allowed,
        .flags = K::direct_call | K::no_all_drives,
        .allowed_switches = "",
    },
}};

using S = SwitchId;
using A = SwitchArgument;

// The fields are filled by position, so their order must follow SwitchSpec. The letter is the link
// to the command table: a row accepts a switch when its allowed_switches holds that letter.
// Letters must therefore stay unique, with case counted, because two switches sharing one could
// not be allowed separately. The letter need not resemble the typed name: /DS is 'Y' and /CA is
// 'G'.
constexpr std::array<SwitchSpec, kSwitchCount> kSwitches = {{
    {S::mark, 1, "/MK", '?', "Mark desired files", A::none},
    {S::confirm, 2, "/CO", 'I', "Confirm each file", A::none},
    {S::select_clear, 3, "/BC", 'b', "Select by attribute clear", A::attribute_letter},
    {S::select_set, 4, "/BS", 'B', "Select by attribute set", A::attribute_letter},
    {S::after, 5, "/AF", '+', "Select on or after date", A::date_time},
    {S::before, 6, "/BE", '-', "Select on or before date", A::date_time},
    {S::use_tree, 7, "/UT", '*', "Use tree found by /TD", A::option_a},
    {S::sort_date, 8, "/DS", 'Y', "Sort by date/time", A::none},
    {S::sort_extension, 9, "/ES", 'J', "Sort by extension", A::none},
    {S::sort_size, 10, "/SS", 'K', "Sort by file size", A::none},
    {S::unsorted, 11, "/US", 'U', "Do not sort", A::none},
    {S::no_warning, 12, "/NW", 'W', "Do not warn of each action", A::none},
    {S::form_feed, 13, "/FF", 'F', "Form feed after each file", A::none},
    {S::page_length, 14, "/PL", 'P', "Set page length", A::page_length},
    {S::clear_archive, 15, "/CA", 'G', "Clear 'A' attr from input", A::none},
    {S::no_overwrite, 16, "/NO", 'N', "Do not overwrite files", A::none},
    {S::concatenate, 17, "/CC", '<', "Concatenate input to output", A::option_a},
    {S::both, 18, "/BO", '&', "Do files found in both dirs", A::none},
    {S::differences, 19, "/DI", '#', "Do files with differences", A::none},
    {S::first_only, 20, "/FI", '1', "Find 1st time in each file", A::none},
}};

// Checks at compile time that an entry's position agrees with its enumerator, which is what lets
// command_row and switch_spec index directly instead of searching. The two enumerations start
// differently, commands at 1 and switches at 0, so the two loops compare with different offsets.
constexpr bool tables_in_order() {
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        // Copy, number 1, must sit at index 0 and help, number 31, at index 30. A row left out is
        // caught as well: later rows move up one place, and the unfilled last element has an id of
        // 0, which matches no position.
        if (static_cast<std::size_t>(kCommands[i].id) != i + 1) return false;
    }
    for (std::size_t i = 0; i < kSwitches.size(); ++i) {
        // Switch ids count from 0, so here the id equals the index without an offset: /MK is 0 and
        // /FI is 19.
        if (static_cast<std::size_t>(kSwitches[i].id) != i) return false;
        // The number is written by hand beside the id, so it needs its own check; it runs one
        // ahead of the id, as with /FI, whose id is 19 and number 20.
        if (static_cast<std::size_t>(kSwitches[i].number) != i + 1) return false;
    }
    return true;
}
// Stops the build when a row is added, dropped or moved without its enumerator. Only ids and
// numbers are covered: the names, the switch letters and the allowed_switches strings are not
// compared, so a change to those has to be checked by hand.
static_assert(tables_in_order(), "both tables are indexed by their numbers");

// The length of the longest op_name, "Duplicates of", which fills the field with no blank after
// it. A longer name added to the table would be cut by op_name_field unless this width grows too.
constexpr std::size_t kOpNameWidth = 13;

}  // namespace

// Hands out a view of the constant table, not a copy, so the rows stay valid for the whole run and
// pointers to them may be kept.
std::span<const CommandRow, kCommandCount> command_table() {
    return kCommands;
}

std::span<const SwitchSpec, kSwitchCount> switch_table() {
    return kSwitches;
}

// The id must be one of the named commands, 1 to 31, since the index is not checked. Subtracting 1
// turns the number into a position: move_files, number 4, is at index 3.
const CommandRow& command_row(CommandId id) {
    return kCommands[static_cast<std::size_t>(id) - 1];
}

// Needs no subtraction, unlike command_row, because switch ids already start at 0.
const SwitchSpec& switch_spec(SwitchId id) {
    return kSwitches[static_cast<std::size_t>(id)];
}

const CommandRow* find_typed_command(std::string_view name) {
    // Starts at index 3, the /MF row, so that the first three rows are never compared. Typing
    // "KB:" or "LP:" therefore gives null, although both stand in the table as names.
    for (std::size_t i = static_cast<std::size_t>(kFirstTypedCommand) - 1; i < kCommands.size();
         ++i) {
        if (same_name(kCommands[i].name, name)) return &kCommands[i];
    }
    return nullptr;
}

const SwitchSpec* find_switch(std::string_view name) {
    // The loop variable has to be a reference: the address returned below must point into the
    // table, and that of a copy would be dead once the function returns.
    for (const auto& spec : kSwitches) {
        if (same_name(spec.name, name)) return &spec;
    }
    return nullptr;
}

// Goes from the id to its letter and looks for that letter in the row's string. For the /TD row,
// "KUW", sort_size has 'K' and is accepted, while mark has '?' and is refused. A row with an empty
// string, such as /EF, refuses every switch.
bool allows_switch(const CommandRow& row, SwitchId id) {
    return row.allowed_switches.find(switch_spec(id).letter) != std::string_view::npos;
}

std::string op_name_field(const CommandRow& row) {
    std::string field(row.op_name);
    // Pads or cuts to exactly 13 characters: "Copy" gains nine blanks, and an empty op_name
    // becomes 13 blanks.
    field.resize(kOpNameWidth, ' ');
    return field;
}

// Skips the first character and takes the next two, so "LP:" gives "P:". The result is a view into
// the table's own text, so nothing is allocated. The name must have its three characters: on an
// empty one substr would throw.
std::string_view command_name_field(const CommandRow& row) {
    return row.name.substr(1, 2);
}

}  // namespace tuvo
