// The menus' own tables: the four pull-down menus with their entries, help
// topics, frames and the command number each entry yields, the attribute
// lists, the option list a command offers (built from the command table's
// allowed letters and the switch table), and the value each option asks for.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command/vocabulary/command_table.h"

namespace tuvo {

// One entry of a list: the help topic F10 shows for it and the label shown.
struct MenuEntry {
    int topic = 0;
    std::string_view label;
};

struct PullDownMenu {
    std::string_view title;  // as shown on the bar, with its blanks
    int title_column = 1;    // where the title stands on row 1
    std::string_view frame;  // box descriptor of the pull-down, interior kept as the window
    int base = 0;            // entry i (from 1) yields the number base + i
    std::span<const MenuEntry> entries;
};

inline constexpr int kMenuCount = 4;

// File, Directory, Disk and Misc, in bar order.
std::span<const PullDownMenu, kMenuCount> pull_down_menus();

// Numbers 1 to 31 select the command of that number; this one is "Program info".
inline constexpr int kProgramInfoNumber = 32;
inline constexpr int kProgramInfoTopic = 1;

// The entries of a list with one letter each (the letters a choice yields).
struct LetteredList {
    std::vector<MenuEntry> entries;
    std::string letters;
};

// The attribute lists: the five attributes that can be set or cleared (the
// Attributes list of /AC and /AS) or all seven (Attr clear and Attr set), the
// network attribute left out when no network is offered.
LetteredList attribute_list(bool network_offered, bool settable_only);

// The options a command offers, in the order of its allowed letters.
struct OptionList {
    std::vector<MenuEntry> entries;
    std::string letters;
    std::vector<const SwitchSpec*> switches;
};
OptionList option_list(const CommandRow& row);

// What an option asks for once it is chosen.
enum class OptionValue {
    none,
    attribute_to_clear,
    attribute_to_set,
    date_after,
    date_before,
    page_length
};
OptionValue option_value(const SwitchSpec& spec);

// Frames and titles of the lists and forms.
inline constexpr std::string_view kAttributesFrame = "2606081307011";
inline constexpr std::string_view kAttributesTitle = " Attributes";
inline constexpr std::string_view kAttrClearFrame = "5309101307011";
inline constexpr std::string_view kAttrClearTitle = " Attr clear";
inline constexpr std::string_view kAttrSetFrame = "6609101307011";
inline constexpr std::string_view kAttrSetTitle = "\xCD Attr set\xCD";
inline constexpr std::string_view kOptionsTitle =
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD  Options  \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD";
inline constexpr std::string_view kFormFrame = "0318046107001";
inline constexpr std::string_view kValueFrame = "4019054107001";

// The option list's frame: column 50, row 2, width 31, three rows more than it has options.
std::string options_frame(std::size_t options);

}  // namespace tuvo
