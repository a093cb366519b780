// Configuration lines. The keywords are one table, searched in its order; each
// entry carries out its keyword with the value that follows it. Values a keyword
// cannot use are ignored without a word.
#include "system/config.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/messages.h"
#include "platform/attributes.h"
#include "platform/location.h"
#include "platform/safe_output.h"
#include "platform/text.h"

namespace tuvo {
namespace {

// Settings travel both ways here: lines beginning with "=" change the ProgramState, and
// configuration_lines turns its settings back into such lines for run_save_configuration to write.
// run_configuration_line looks up a six-letter keyword, while run_definition_line takes five
// letters and a digit, as in "=FNKEY1". Each returns whether the line was its own, so a caller can
// try something else on false. A keyword written by one side must keep the spelling and value
// position that the other side reads.
constexpr std::size_t kKeywordLength = 6;
constexpr std::size_t kValueStart = 1 + kKeywordLength;  // after "=" and the keyword
constexpr int kMaxPageLength = 999;                      // three digits
constexpr int kMaxMargin = 99;                           // two digits
constexpr int kTallScreen = 43;
constexpr int kNormalScreen = 25;
// Two characters for the drive, eight for the name and four for the dot and extension.
constexpr std::size_t kNormalizedLength = 14;  // "C:NAME    .EXT"

std::string_view skip_blanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return text;
}

bool is_number(std::string_view value) {
    // An empty value is no number, so a keyword without a value leaves a numeric setting alone.
    // The cast is needed because isdigit is undefined for negative char values.
    return !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// The value as a number no larger than limit; nothing for any other value.
std::optional<int> number_up_to(std::string_view value, int limit) {
    if (!is_number(value)) return std::nullopt;
    // Leading zeros go first, so "0060" is read as 60. For "000" nothing but zeros is found, min
    // turns npos into the full length, and the empty rest gives 0.
    value.remove_prefix(std::min(value.find_first_not_of('0'), value.size()));
    // At most three digits are left to add up, so the sum cannot overflow however long the value
    // is.
    if (value.size() > 3) return std::nullopt;
    int number = 0;
    for (char c : value)
        number = number * 10 + (c - '0');
    if (number > limit) return std::nullopt;
    return number;
}

void set_colours(ProgramState& state, std::string_view value) {
    // One character that is not a digit makes the whole value unusable, and the colours stay as
    // they were.
    if (!is_number(value)) return;
    // Each digit is one colour by its position, and missing ones become 0: "71" gives 7, 1, 0, 0.
    // Digits after the fourth are ignored.
    std::array<int, 4> colours{};
    for (std::size_t i = 0; i < colours.size() && i < value.size(); ++i)
        colours[i] = value[i] - '0';
    Settings& settings = state.settings;
    settings.normal_fg = colours[0];
    settings.normal_bg = colours[1];
    settings.menu_fg = colours[2];
    settings.menu_bg = colours[3];
    // The normal colours go to the screen at once; the menu colours are only stored.
    state.screen.set_colour(settings.normal_fg, settings.normal_bg);
}

void set_no_disk(ProgramState& state, std::string_view value) {
    state.settings.no_disk =
        upper_cased(value.substr(0, std::min(value.size(), Settings::kNoDiskWidth)));
}

void set_page_length(ProgramState& state, std::string_view value) {
    if (std::optional<int> number = number_up_to(value, kMaxPageLength)) {
        state.settings.page_length = *number;
        // From here on configuration_lines writes the number itself instead of its fixed text
        // "060".
        state.settings.page_length_builtin = false;
    }
}

void set_margin(ProgramState& state, std::string_view value) {
    if (std::optional<int> number = number_up_to(value, kMaxMargin)) {
        state.settings.margin = *number;
        state.settings.margin_builtin = false;
    }
}

void set_menu_heading(ProgramState& state, std::string_view value) {
    value = value.substr(0, std::min(value.size(), Settings::kMenuLineWidth));
    // The heading is centred, an odd spare column going to the right: 5 spare columns put 2 blanks
    // in front. A saved heading keeps these blanks, but run_configuration_line skips them before
    // calling here, so reading it back does not push it further right.
    state.settings.menu_heading = std::string((Settings::kMenuLineWidth - value.size()) / 2, ' ');
    state.settings.menu_heading += value;
}

// Empties the function keys' commands together with the menu lines; the heading stays.
void clear_menus(ProgramState& state) {
    for (std::string& command : state.settings.function_keys)
        command.clear();
    for (std::string& line : state.settings.menu_lines)
        line.clear();
}

void set_separator(ProgramState& state, std::string_view value) {
    // Blanks before the value are already skipped, so a blank cannot be chosen as the separator.
    if (!value.empty()) state.settings.command_separator = value.front();
}

// Output goes on where it stood: a cursor below the 25th row first scrolls the
// screen up so that its row becomes the last, then a new output line starts
// unless the cursor already stands at the start of one.
void set_normal_screen(ProgramState& state) {
    Screen& screen = state.screen;
    // The cursor counts from its window's origin, so it is turned into a screen position first:
    // origin 10 and column 3 give column 12. The values must be taken before the windows change
    // below.
    const int col = screen.state().origin_col + screen.col() - 1;
    int row = screen.state().origin_row + screen.row() - 1;
    if (row > kNormalScreen) {
        screen.full_window();
        // The window ends at the cursor's row, so that line feeds there scroll the text up. From
        // row 30 there are 5 of them, and row ends at 25. This has to happen while the screen
        // still has its taller size.
        screen.open_window(Screen::kColumns, row);
        screen.move_to(1, row);
        for (; row > kNormalScreen; --row)
            screen.line_feed();
    }
    screen.set_rows(kNormalScreen);
    state.settings.screen_rows = kNormalScreen;
    screen.move_to(col, row);
    if (col > 1) screen.newline();
}

void set_tall_screen(ProgramState& state) {
    // The check comes before any change, so a refusal leaves both the screen and
    // settings.screen_rows as they were.
    if (state.backend->max_rows() < kTallScreen) {
        show_line(state.screen, tall_screen_refused_line(state.backend->terminal_rows()));
        return;
    }
    const int col = state.screen.col();
    const int row = state.screen.row();
    state.screen.set_rows(kTallScreen);
    state.settings.screen_rows = kTallScreen;
    state.screen.move_to(col, row);
    state.screen.clear_to_end_of_window();
}

// name must be six upper-case characters, since it is compared with exactly that much of the
// upper-cased line. The lambdas in the table capture nothing, which lets them convert to this
// plain function pointer.
struct Keyword {
    std::string_view name;
    void (*apply)(ProgramState& state, std::string_view value);
};

// The keywords in the order they are searched.
constexpr std::array<Keyword, 21> kKeywords{{
    {"COLORS", set_colours},
    {"NODISK", set_no_disk},
    {"PAGELN", set_page_length},
    {"MARGIN", set_margin},
    {"TIMEON", [](ProgramState& state, std::string_view) { state.settings.timing = true; }},
    {"TIMEOF", [](ProgramState& state, std::string_view) { state.settings.timing = false; }},
    {"CLOKON", [](ProgramState& state, std::string_view) { state.settings.clock = true; }},
    {"CLOKOF", [](ProgramState& state, std::string_view) { state.settings.clock = false; }},
    {"DATEON", [](ProgramState& state, std::string_view) { state.settings.date = true; }},
    {"DATEOF", [](ProgramState& state, std::string_view) { state.settings.date = false; }},
    {"MENUON", [](ProgramState& state, std::string_view) { state.settings.menu_window = true; }},
    {"MENUOF", [](ProgramState& state, std::string_view) { state.settings.menu_window = false; }},
    {"MENUHD", set_menu_heading},
    {"LOCKON", [](ProgramState& state, std::string_view) { state.settings.lock = true; }},
    {"LOCKOF", [](ProgramState& state, std::string_view) { state.settings.lock = false; }},
    {"MENUCL", [](ProgramState& state, std::string_view) { clear_menus(state); }},
    {"CMDSEP", set_separator},
    {"SCRN25", [](ProgramState& state, std::string_view) { set_normal_screen(state); }},
    {"SCRN43", [](ProgramState& state, std::string_view) { set_tall_screen(state); }},
    {"TVSMAL", [](ProgramState& state, std::string_view) { state.settings.overlay = true; }},
    {"TVLARG", [](ProgramState& state, std::string_view) { state.settings.overlay = false; }},
}};

// The two definition tables: which entries a definition line fills, and how wide they are.
struct Definition {
    std::string_view name;
    // A pointer to a member, so one piece of code can fill either array of whatever Settings it is
    // given.
    std::array<std::string, Settings::kFunctionKeys> Settings::*entries;
    std::size_t width;
};

constexpr std::array<Definition, 2> kDefinitions{{
    {"FNKEY", &Settings::function_keys, Settings::kCommandWidth},
    {"MENUL", &Settings::menu_lines, Settings::kMenuLineWidth},
}};

// The entry a definition digit selects: 1 to 9, and 0 for the tenth.
std::size_t definition_entry(char digit) {
    // '1' gives entry 0 and '9' entry 8. The caller must have checked that digit is a digit.
    return digit == '0' ? Settings::kFunctionKeys - 1 : static_cast<std::size_t>(digit - '1');
}

char definition_digit(std::size_t entry) {
    // The inverse of definition_entry, so a saved line fills the same entry when it is read.
    return entry == Settings::kFunctionKeys - 1 ? '0' : static_cast<char>('1' + entry);
}

std::string on_or_off(std::string_view stem, bool on) {
    // "OF" has one F to keep the keyword at six letters: "CLOK" becomes "=CLOKOF".
    return "=" + std::string(stem) + (on ? "ON" : "OF");
}

// A number right-aligned in width characters.
// An existing file that may not be replaced, as DOS refuses to create over it.
bool is_read_only(const platform::Location& place) {
    if (!place.exists()) return false;
    const platform::Result<std::uint8_t> attributes = platform::read_attributes(place);
    // Attributes that cannot be read do not count as read-only.
    return attributes && (*attributes & platform::attribute::kReadOnly) != 0;
}

}  // namespace

std::string tall_screen_refused_line(int terminal_rows) {
    return "The terminal has " + std::to_string(terminal_rows) + " lines, too few for " +
           std::to_string(kTallScreen) + "; the screen stays at " + std::to_string(kNormalScreen) +
           " lines";
}

bool run_definition_line(ProgramState& state, std::string_view line) {
    line = trim_right(line);
    // The length is checked before the digit's position is indexed. "=FNKEY1" alone is just long
    // enough, and empties its entry.
    if (line.size() < kValueStart || line.front() != '=') return false;
    if (!std::isdigit(static_cast<unsigned char>(line[kValueStart - 1]))) return false;
    const std::string name = upper_cased(line.substr(1, kKeywordLength - 1));
    for (const Definition& definition : kDefinitions) {
        if (name != definition.name) continue;
        std::string_view text = skip_blanks(line.substr(kValueStart));
        // Cutting to the width can leave blanks at the new end, which is why the text is trimmed
        // once more when stored.
        text = text.substr(0, std::min(text.size(), definition.width));
        (state.settings.*definition.entries)[definition_entry(line[kValueStart - 1])] =
            std::string(trim_right(text));
        return true;
    }
    return false;
}

bool run_configuration_line(ProgramState& state, std::string_view piece) {
    piece = trim_right(piece);
    if (piece.size() < kValueStart || piece.front() != '=') return false;
    const std::string name = upper_cased(piece.substr(1, kKeywordLength));
    for (const Keyword& keyword : kKeywords) {
        if (name != keyword.name) continue;
        keyword.apply(state, skip_blanks(piece.substr(kValueStart)));
        // True means the keyword was known, even when its value was ignored.
        return true;
    }
    return false;
}

std::vector<std::string> configuration_lines(const Settings& settings) {
    std::vector<std::string> lines;
    lines.push_back(on_or_off("CLOK", settings.clock));
    lines.push_back(on_or_off("DATE", settings.date));
    lines.push_back(on_or_off("TIME", settings.timing));
    std::string colours = "=COLORS";
    for (int colour :
         {settings.normal_fg, settings.normal_bg, settings.menu_fg, settings.menu_bg}) {
        // Clamping keeps each colour to a single digit, so the ones after it stay in position; 12
        // would be written as 9.
        colours += static_cast<char>('0' + std::clamp(colour, 0, 9));
    }
    lines.push_back(colours);
    lines.push_back("=NODISK" + settings.no_disk);
    // Reading drops leading blanks and zeros, so padding in front of the number does no harm.
    lines.push_back("=PAGELN" +
                    (settings.page_length_builtin
                         ? std::string("060")
                         : right_aligned(static_cast<std::uint64_t>(settings.page_length), 3)));
    lines.push_back("=MARGIN" +
                    (settings.margin_builtin
                         ? std::string("01")
                         : right_aligned(static_cast<std::uint64_t>(settings.margin), 2)));
    lines.push_back("=CMDSEP" + std::string(1, settings.command_separator));
    lines.push_back("=MENUHD" + settings.menu_heading);
    // Entries are written in the order 1 to 9, then 0, each key's command followed by its menu
    // line.
    for (std::size_t entry = 0; entry < Settings::kFunctionKeys; ++entry) {
        const char digit = definition_digit(entry);
        lines.push_back(std::string("=FNKEY") + digit + settings.function_keys[entry]);
        lines.push_back(std::string("=MENUL") + digit + settings.menu_lines[entry]);
    }
    lines.push_back(on_or_off("LOCK", settings.lock));
    lines.push_back(on_or_off("MENU", settings.menu_window));
    // A keyword left with no value is still a valid line: "=NODISK" sets an empty list when read.
    // The screen's rows and the overlay setting have no line here, so reading a saved file does
    // not touch them.
    for (std::string& line : lines)
        line = std::string(trim_right(line));
    return lines;
}

std::string configuration_file_text(const Settings& settings) {
    std::string text;
    for (const std::string& line : configuration_lines(settings))
        text += line + "\r\n";
    // Ctrl-Z is where CommandFileLines stops reading.
    text += '\x1A';
    return text;
}

void run_save_configuration(ProgramState& state, ExecutionContext& context) {
    const std::string normalized = default_command_file_extension(context.input.normalized);
    // Any other length is refused with the same message as a wildcard, so the substr(2) below has
    // a full name to work on.
    if (normalized.size() != kNormalizedLength || normalized.find('?') != std::string::npos) {
        show_message_line(state, Message{MessageId::wildcard_not_allowed, " - " + normalized});
        return;
    }
    const auto write_failed = [&state] {
        show_message_line(state, with_fragment(Message{MessageId::write_error, ""},
                                               Fragment::cancel_writing_file));
    };
    const std::optional<platform::DosName> name =
        platform::DosName::from_normalized(normalized.substr(2));
    if (!name) return write_failed();
    platform::Result<platform::Location> place =
        platform::locate(state.drives, context.input_drive, name->plain());
    // The read-only check has to come before the replacement begins, as it looks at the file now
    // in place.
    if (!place || is_read_only(*place)) return write_failed();
    platform::Result<platform::ReplacementFile> replacement =
        platform::ReplacementFile::begin(*place);
    if (!replacement) return write_failed();
    const std::string text = configuration_file_text(state.settings);
    // The || stops at the first failure, so commit is only reached once the whole text was written
    // with status ok.
    if (replacement->file().write_at(0, text) != platform::DosStatus::ok ||
        replacement->commit() != platform::DosStatus::ok) {
        return write_failed();
    }
}

}  // namespace tuvo
