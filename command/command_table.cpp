// The command table and the switch table as data, with their lookups.
#include "command/command_table.h"

#include <cctype>

namespace tuvo {
namespace {

using C = CommandId;
using F = OperandForm;
using O = OutputRule;

// The letters of the switches accepted by most file commands, and by the listings.
constexpr std::string_view kFileSwitches = "?IbB+-*YJKUW";
// The file switches without their first two, '?' and 'I': listings take neither marking nor
// confirmation of each file.
constexpr std::string_view kListingSwitches = "bB+-*YJKUW";

// Columns: id, name, op name, column 4, column 5, columns 6-9, allowed switches.
constexpr std::array<CommandRow, kCommandCount> kCommands = {{
    {C::copy, "   ", "Copy", F::file_specs, O::required, false, false, false, false,
     "?IbB+-*YJKUWGN<&#"},
    {C::display, "KB:", "Display", F::file_specs, O::not_allowed, false, false, false, false,
     "?IbB+-*YJKUWP"},
    {C::print, "LP:", "Print", F::file_specs, O::not_allowed, false, false, false, false,
     "?IbB+-*YJKUWFP"},
    {C::move_files, "/MF", "Move", F::file_specs, O::required, false, false, false, false,
     "?IbB+-YJKUW"},
    {C::clear_attributes, "/AC", "Clear attrs", F::file_specs, O::not_allowed, false, false, false,
     false, kFileSwitches},
    {C::set_attributes, "/AS", "Set attrs", F::file_specs, O::not_allowed, false, false, false,
     false, kFileSwitches},
    {C::compare_files, "/QF", "Compare", F::file_specs, O::required, false, false, false, false,
     "?IbB+-*YJKUW&#"},
    {C::delete_files, "/DE", "Delete", F::file_specs, O::not_allowed, false, false, false, false,
     kFileSwitches},
    {C::destroy_files, "/DF", "Destroy", F::file_specs, O::not_allowed, false, false, false, false,
     kFileSwitches},
    {C::edit_file, "/EF", "", F::none, O::not_allowed, false, false, false, false, ""},
    {C::rename_files, "/RF", "Rename", F::file_specs, O::required, false, false, false, false,
     kFileSwitches},
    {C::search_files, "/TF", "Search", F::file_specs, O::optional, false, true, false, false,
     "?IbB+-*YJKUW1"},
    {C::long_listing, "/LD", "Directory of", F::file_specs, O::optional, false, true, false, false,
     kListingSwitches},
    {C::short_listing, "/SD", "Directory of", F::file_specs, O::optional, false, true, false, false,
     kListingSwitches},
    {C::compare_directories, "/QD", "", F::file_specs, O::required, false, false, false, false,
     "bB+-&#"},
    {C::duplicates, "/DD", "Duplicates of", F::file_specs, O::not_allowed, false, false, true,
     false, "*"},
    {C::change_directory, "/CD", "", F::directory_name, O::not_allowed, true, false, false, true,
     "W"},
    {C::make_directory, "/MD", "Make dir", F::directory_name, O::not_allowed, true, false, false,
     true, "W"},
    {C::remove_directory, "/RD", "Remove dir", F::directory_name, O::not_allowed, false, false,
     false, true, "*W"},
    {C::tree, "/TD", "", F::directory_name, O::not_allowed, true, false, true, true, "KUW"},
    {C::make_volume_label, "/MV", "", F::directory_move, O::not_allowed, true, false, true, false,
     "W"},
    {C::change_drive, "/CX", "", F::drive, O::not_allowed, true, false, true, false, "W"},
    {C::free_space, "/SX", "", F::drive, O::not_allowed, true, false, false, false, ""},
    {C::disk_information, "/IX", "", F::drive, O::not_allowed, true, false, false, false, ""},
    {C::system_information, "/IS", "", F::none, O::not_allowed, true, false, true, false, ""},
    {C::ascii_table, "/AT", "", F::none, O::not_allowed, true, false, true, false, ""},
    {C::stored_commands, "/SC", "", F::none, O::not_allowed, true, false, true, false, ""},
    {C::command_file, "/XC", "", F::file_specs, O::not_allowed, false, false, false, false, ""},
    {C::save_configuration, "/WC", "", F::file_to_write, O::not_allowed, false, false, false, false,
     ""},
    {C::evaluate, "/MA", "", F::none, O::not_allowed, true, false, false, false, ""},
    {C::help, "/HE", "", F::none, O::not_allowed, true, false, true, false, ""},
}};

using S = SwitchId;
using A = SwitchArgument;

// The letter in the fourth column is what a command's allowed-switches string is searched for. It
// must be unique, or allowing one switch would allow another too, and its case counts: 'b' selects
// by a clear attribute, 'B' by a set one.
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

// Walks both tables at compile time and compares each row's numbers with its place. Command ids
// count from 1, so row 0 must hold id 1.
constexpr bool tables_in_order() {
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        if (static_cast<std::size_t>(kCommands[i].id) != i + 1) return false;
    }
    // Switches carry two numbers: the id counts from 0 and the printed number from 1. The row for
    // form_feed, at place 12, therefore needs id 12 and number 13.
    for (std::size_t i = 0; i < kSwitches.size(); ++i) {
        if (static_cast<std::size_t>(kSwitches[i].id) != i) return false;
        if (static_cast<std::size_t>(kSwitches[i].number) != i + 1) return false;
    }
    return true;
}
// command_row and switch_spec index without looking at the row they return, so a misplaced row
// would quietly give one command or switch the data of another.
static_assert(tables_in_order(), "both tables are indexed by their numbers");

// Wide enough for the longest op name, "Duplicates of", which fills all 13 characters; a longer
// one would be cut by op_name_field.
constexpr std::size_t kOpNameWidth = 13;

// Compares names without regard to case. The lengths must agree first, so a beginning such as "/D"
// does not match "/DE", and the loop can index both names by the same position.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // toupper is defined only for unsigned char values and EOF, so a typed byte above 127 has
        // to be cast before the call where char is signed.
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The span refers to the static table itself, so it and pointers to its rows stay valid for the
// whole run.
std::span<const CommandRow, kCommandCount> command_table() {
    return kCommands;
}

std::span<const SwitchSpec, kSwitchCount> switch_table() {
    return kSwitches;
}

// The subtraction turns an id counted from 1 into a place: display, id 2, is row 1. There is no
// range check, so the id must name a real command.
const CommandRow& command_row(CommandId id) {
    return kCommands[static_cast<std::size_t>(id) - 1];
}

// No subtraction here, unlike command_row, because switch ids already count from 0.
const SwitchSpec& switch_spec(SwitchId id) {
    return kSwitches[static_cast<std::size_t>(id)];
}

// The search begins at kFirstTypedCommand, so a row before it is not found even when the text
// equals its name. The result points into the table, or is null when no name matches in full.
const CommandRow* find_typed_command(std::string_view name) {
    for (std::size_t i = static_cast<std::size_t>(kFirstTypedCommand) - 1; i < kCommands.size();
         ++i) {
        if (same_name(kCommands[i].name, name)) return &kCommands[i];
    }
    return nullptr;
}

// Searches by the three-character name, not by the letter, and ignores case: "/bs" finds
// select_set. An unknown name gives null.
const SwitchSpec* find_switch(std::string_view name) {
    for (const auto& spec : kSwitches) {
        if (same_name(spec.name, name)) return &spec;
    }
    return nullptr;
}

// The switch's letter is looked up in the row's string, with case. For /SD, whose string is
// "bB+-*YJKUW", sort_size ('K') is allowed and mark ('?') is not; an empty string, as /EF has,
// allows no switch.
bool allows_switch(const CommandRow& row, SwitchId id) {
    return row.allowed_switches.find(switch_spec(id).letter) != std::string_view::npos;
}

// Pads with spaces to a fixed width: "Copy" gets nine after it, and a command with an empty op
// name gives 13 spaces.
std::string op_name_field(const CommandRow& row) {
    std::string field(row.op_name);
    field.resize(kOpNameWidth, ' ');
    return field;
}

// Drops the first character of the name: "/MF" gives "MF", "KB:" gives "B:", and copy's blank name
// gives two spaces. Names therefore need three characters to fill the field. The view points into
// the table's text and owns nothing.
std::string_view command_name_field(const CommandRow& row) {
    return row.name.substr(1, 2);
}

}  // namespace tuvo
