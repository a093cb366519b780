// The menus' tables as data. The commands behind the entries, their operands
// and their options are the command table's; only labels, topics and frames
// live here.
#include "tools/menus/menu_tables.h"

#include <algorithm>

namespace tuvo {
namespace {

// The order of the entries is part of the numbering: entry i yields the menu's base plus i, so
// Copy is 1 and Text search is 12. An entry added or moved here shifts the numbers after it.
constexpr std::array<MenuEntry, 12> kFileEntries{{
    {8, "Copy"},
    {9, "Display"},
    {9, "Print"},
    {10, "Move to diff dir"},
    {11, "Clear attributes"},
    {12, "Set attributes"},
    {13, "Compare"},
    {14, "Delete"},
    {15, "Destroy"},
    {16, "Edit"},
    {17, "Rename"},
    {18, "Text search"},
}};

constexpr std::array<MenuEntry, 8> kDirectoryEntries{{
    {19, "Long list"},
    {20, "Short list"},
    {21, "Compare"},
    {22, "Find duplicates"},
    {23, "Change/show current"},
    {24, "Make"},
    {25, "Remove"},
    {26, "Show tree"},
}};

constexpr std::array<MenuEntry, 4> kDiskEntries{{
    {27, "Make volume ID"},
    {28, "Change drive"},
    {29, "Show space"},
    {30, "Show information"},
}};

// With base 24 these eight entries yield 25 to 32, so "Program info" has to stay last to match
// kProgramInfoNumber.
constexpr std::array<MenuEntry, 8> kMiscEntries{{
    {31, "System information"},
    {32, "ASCII table"},
    {33, "Stored commands"},
    {34, "TUVO command file"},
    {35, "Save configuration"},
    {36, "Math expression"},
    {0, "Help"},
    {kProgramInfoTopic, "Program info"},
}};

// Each base is the number of entries in the menus before it: 0, 12, 12 + 8 = 20, 20 + 4 = 24. The
// fifth and sixth digits of a frame are its height, the entries plus three rows, as 15 for the
// twelve of File. A new entry therefore changes its menu's frame and the bases of the later menus.
constexpr std::array<PullDownMenu, kMenuCount> kMenus{{
    {" File ", 3, "0302152007011", 0, kFileEntries},
    {" Directory ", 11, "1102112307011", 12, kDirectoryEntries},
    {" Disk ", 24, "2402072007011", 20, kDiskEntries},
    {" Misc ", 32, "3202112207011", 24, kMiscEntries},
}};

// Keeps label and letter together, so that leaving an entry out cannot shift the letters against
// the labels.
struct AttributeEntry {
    MenuEntry entry;
    char letter;
};

constexpr int kAttributeTopic = 4;
constexpr char kNetworkLetter = 'N';
// The attributes that can be set or cleared come first.
constexpr std::size_t kSettableAttributes = 5;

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

// Settable attributes without a network give the letters RHSA; the full list with a network gives
// NRHSADV. Entries and letters are added in pairs, so an index means the same attribute in both.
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

// The three lists of the result run in parallel: one index gives an option's label, letter and
// switch. An allowed letter that the switch table lacks is skipped in all three.
OptionList option_list(const CommandRow& row) {
    OptionList list;
    const auto switches = switch_table();
    for (char letter : row.allowed_switches) {
        const auto spec =
            std::find_if(switches.begin(), switches.end(),
                         [letter](const SwitchSpec& s) { return s.letter == letter; });
        if (spec == switches.end()) continue;
        // Switch number 1 gets topic 37, the one after Math expression.
        list.entries.push_back({kOptionTopicBase + spec->number, spec->option_text});
        list.letters.push_back(letter);
        list.switches.push_back(&*spec);
    }
    return list;
}

// The argument kind decides whether something is asked, and the switch's id only picks between the
// two variants. A date switch other than "after" counts as date_before.
OptionValue option_value(const SwitchSpec& spec) {
    switch (spec.argument) {
        case SwitchArgument::attribute_letter:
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
    return OptionValue::none;
}

std::string options_frame(std::size_t options) {
    // The height has just two digits in the frame, hence the limit of 99. Twelve options give 15,
    // and the frame becomes 5002153107011.
    const std::size_t height = std::min<std::size_t>(options + 3, 99);
    std::string frame = "5002223107011";
    frame[4] = static_cast<char>('0' + height / 10);
    frame[5] = static_cast<char>('0' + height % 10);
    return frame;
}

}  // namespace tuvo
