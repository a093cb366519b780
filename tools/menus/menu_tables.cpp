// The menus' tables as data. The commands behind the entries, their operands
// and their options are the command table's; only labels, topics and frames
// live here.
#include "tools/menus/menu_tables.h"

#include <algorithm>

namespace tuvo {
namespace {

// The entry that chooses a command: its help topic and label.
struct CommandEntry {
    // Used by the compile-time order check; entries_by_number copies just the entry and relies on
    // the position.
    CommandId command;
    MenuEntry entry;
};

// One entry a command, in command-number order.
constexpr std::array<CommandEntry, kCommandCount> kCommandEntries{{
    {CommandId::copy, {8, "Copy"}},
    {CommandId::display, {9, "Display"}},
    {CommandId::print, {9, "Print"}},
    {CommandId::move_files, {10, "Move to diff dir"}},
    {CommandId::clear_attributes, {11, "Clear attributes"}},
    {CommandId::set_attributes, {12, "Set attributes"}},
    {CommandId::compare_files, {13, "Compare"}},
    {CommandId::delete_files, {14, "Delete"}},
    {CommandId::destroy_files, {15, "Destroy"}},
    {CommandId::edit_file, {16, "Edit"}},
    {CommandId::rename_files, {17, "Rename"}},
    {CommandId::search_files, {18, "Text search"}},
    {CommandId::long_listing, {19, "Long list"}},
    {CommandId::short_listing, {20, "Short list"}},
    {CommandId::compare_directories, {21, "Compare"}},
    {CommandId::duplicates, {22, "Find duplicates"}},
    {CommandId::change_directory, {23, "Change/show current"}},
    {CommandId::make_directory, {24, "Make"}},
    {CommandId::remove_directory, {25, "Remove"}},
    {CommandId::tree, {26, "Show tree"}},
    {CommandId::make_volume_label, {27, "Make volume ID"}},
    {CommandId::change_drive, {28, "Change drive"}},
    {CommandId::free_space, {29, "Show space"}},
    {CommandId::disk_information, {30, "Show information"}},
    {CommandId::system_information, {31, "System information"}},
    {CommandId::ascii_table, {32, "ASCII table"}},
    {CommandId::stored_commands, {33, "Stored commands"}},
    {CommandId::command_file, {34, "TUVO command file"}},
    {CommandId::save_configuration, {35, "Save configuration"}},
    {CommandId::evaluate, {36, "Math expression"}},
    {CommandId::help, {0, "Help"}},
}};
// Without this order a menu would show one label and yield another command's number, since
// entries_by_number goes by index alone.
static_assert(in_command_order(kCommandEntries), "the entries are indexed by command number");

// The entries by the number they yield: the commands', then "Program info".
constexpr std::array<MenuEntry, kProgramInfoNumber> entries_by_number() {
    // Index i holds the entry that yields number i + 1: Copy is at index 0 for number 1, and
    // "Program info" at index 31 for number 32.
    std::array<MenuEntry, kProgramInfoNumber> entries{};
    for (std::size_t i = 0; i < kCommandEntries.size(); ++i)
        entries[i] = kCommandEntries[i].entry;
    entries[kProgramInfoNumber - 1] = {kProgramInfoTopic, "Program info"};
    return entries;
}
// The menus keep spans into this array rather than copies, so it needs static storage and must be
// defined before kMenus.
constexpr std::array<MenuEntry, kProgramInfoNumber> kEntries = entries_by_number();

// A menu holds the entries from the one after its base up to the next menu's base.
constexpr PullDownMenu menu(std::string_view title, int title_column, std::string_view frame,
                            int base, int end) {
    // For " Directory " the base is 12 and the end 20, which gives 8 entries at indices 12 to 19.
    // Its first entry yields 12 + 1 = 13, the number of the long listing.
    return {title, title_column, frame, base,
            std::span<const MenuEntry>(kEntries).subspan(static_cast<std::size_t>(base),
                                                         static_cast<std::size_t>(end - base))};
}

// Each end is the next menu's base, so moving a boundary means changing two rows. The frames carry
// their height in the fifth and sixth digits, as options_frame does, and it is the number of
// entries plus 3: 12 entries in " File " give 15. A menu that gains or loses an entry needs a new
// height too.
constexpr std::array<PullDownMenu, kMenuCount> kMenus{{
    menu(" File ", 3, "0302152007011", 0, 12),
    menu(" Directory ", 11, "1102112307011", 12, 20),
    menu(" Disk ", 24, "2402072007011", 20, 24),
    menu(" Misc ", 32, "3202112207011", 24, kProgramInfoNumber),
}};

// Walks the menus in bar order and compares each base with the number of entries before it: 0, 12,
// 20, 24, and 32 at the end. A gap, an overlap or a wrong order makes a base differ from that sum.
constexpr bool menus_hold_every_entry_once() {
    int next = 0;
    for (const PullDownMenu& pull_down : kMenus) {
        if (pull_down.base != next) return false;
        next += static_cast<int>(pull_down.entries.size());
    }
    return next == kProgramInfoNumber;
}
static_assert(menus_hold_every_entry_once(), "entry i of the bar's menus yields number i");

// Keeps the letter beside its label, so that filtering the list cannot pair a label with the wrong
// letter.
struct AttributeEntry {
    MenuEntry entry;
    char letter;
};

constexpr int kAttributeTopic = 4;
// Has to match the letter of the "Network" row in kAttributes, because attribute_list finds that
// row by its letter.
constexpr char kNetworkLetter = 'N';
// The attributes that can be set or cleared come first.
constexpr std::size_t kSettableAttributes = 5;

// The order matters: attribute_list takes the first kSettableAttributes rows when only settable
// ones are wanted, so a new settable attribute goes before "Directory" and raises that count.
constexpr std::array<AttributeEntry, 7> kAttributes{{
    {{kAttributeTopic, "Network"}, 'N'},
    {{kAttributeTopic, "Read only"}, 'R'},
    {{kAttributeTopic, "Hidden"}, 'H'},
    {{kAttributeTopic, "System"}, 'S'},
    {{kAttributeTopic, "Archive"}, 'A'},
    {{kAttributeTopic, "Directory"}, 'D'},
    {{kAttributeTopic, "Volume ID"}, 'V'},
}};

// An option's help topic follows the switch's number.
constexpr int kOptionTopicBase = 36;

}  // namespace

std::span<const PullDownMenu, kMenuCount> pull_down_menus() {
    return kMenus;
}

// Entries and letters are appended together, so letter i belongs to entry i. With settable_only
// and no network the letters are "RHSA"; with neither flag they are "RHSADV".
LetteredList attribute_list(bool network_offered, bool settable_only) {
    LetteredList list;
    const std::size_t count = settable_only ? kSettableAttributes : kAttributes.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (kAttributes[i].letter == kNetworkLetter && !network_offered) continue;
        list.entries.push_back(kAttributes[i].entry);
        list.letters.push_back(kAttributes[i].letter);
    }
    return list;
}

// The three members grow in step, so one index serves for the label, the letter and the switch.
// The list can be shorter than allowed_switches, so an index into that string must not be used on
// it.
OptionList option_list(const CommandRow& row) {
    OptionList list;
    const auto switches = switch_table();
    for (char letter : row.allowed_switches) {
        const auto spec =
            std::find_if(switches.begin(), switches.end(),
                         [letter](const SwitchSpec& s) { return s.letter == letter; });
        // A letter that the switch table does not know is left out, and the letters after it move
        // up.
        if (spec == switches.end()) continue;
        // Switch number 1 gets topic 37, the one after "Math expression" at 36.
        list.entries.push_back({kOptionTopicBase + spec->number, spec->option_text});
        list.letters.push_back(letter);
        list.switches.push_back(&*spec);
    }
    return list;
}

// Several switches share one kind of argument, so the kind is looked at first and the switch's id
// then tells the two directions apart.
OptionValue option_value(const SwitchSpec& spec) {
    switch (spec.argument) {
        case SwitchArgument::attribute_letter:
            // Any attribute switch other than select_clear counts as setting; a further clearing
            // switch would need its own test here.
            return spec.id == SwitchId::select_clear ? OptionValue::attribute_to_clear
                                                     : OptionValue::attribute_to_set;
        case SwitchArgument::date_time:
            return spec.id == SwitchId::after ? OptionValue::date_after : OptionValue::date_before;
        case SwitchArgument::page_length:
            return OptionValue::page_length;
        case SwitchArgument::none:
        case SwitchArgument::option_a:
            break;
    }
    // Reached for switches without an argument and for option_a, which ask for nothing, and for
    // any kind of argument added later without a case.
    return OptionValue::none;
}

std::string options_frame(std::size_t options) {
    // The frame has just two digits for the height, so it is capped at 99; a larger number would
    // put a character that is no digit into the descriptor.
    const std::size_t height = std::min<std::size_t>(options + 3, 99);
    std::string frame = "5002223107011";
    // Replaces the 22 in the template. Eight options give a height of 11 and the frame
    // "5002113107011".
    frame[4] = static_cast<char>('0' + height / 10);
    frame[5] = static_cast<char>('0' + height % 10);
    return frame;
}

}  // namespace tuvo
