// The /IS screen: the frame with its dividing lines, the labels and values at
// their screen places, the optional network row, and the environment listed
// in a window below, with the continue question after every window but one
// line and the continue prompt after the last line.
#include "system/system_information.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "command/vocabulary/file_entry.h"
#include "platform/cp437.h"
#include "platform/environment.h"
#include "screen/questions.h"
#include "system/file_search.h"

namespace tuvo {
namespace {

// Shared by bios_text, which cuts to this length, and paint_facts, which writes the item with the
// same width; the two must agree.
constexpr std::size_t kBiosTextWidth = 69;
// One column less than kEnvironmentWidth, the width of the window in which these lines are shown.
constexpr std::size_t kEnvironmentLineWidth = 77;
constexpr std::size_t kRomDateWidth = 8;
constexpr int kMaxEnvironmentRows = 35;
constexpr int kEnvironmentWidth = 78;
constexpr int kSaveArea = 1;
// TUVO.OV1 takes 16 KB while TUVO is out of memory for a shell command.
constexpr std::uint64_t kOverlayBytes = 16 * 1024;
constexpr std::string_view kContinuePrompt = " Press any key to continue ";

struct Label {
    int col;
    int row;
    std::string_view text;
};

constexpr std::array<Label, 10> kLabels = {{
    {3, 2, "DOS ver"},
    {3, 3, "ROM date"},
    {3, 4, "Ctl-Break check"},
    {37, 2, "bytes memory total"},
    {37, 3, "bytes memory free"},
    {30, 4, "Disk verify"},
    {61, 2, "Serial ports"},
    {61, 3, "Parallel ports"},
    {61, 4, "Game adapter"},
    {3, 6, "BIOS:"},
}};

struct NetworkRow {
    int col;
    std::string_view label;
};
// This row has two uses: the network numbers when they are shown, otherwise the "Environment:"
// heading, which then moves down two rows.
constexpr int kNetworkRow = 8;
constexpr NetworkRow kNetworkInterface = {3, "Network interface address  "};
constexpr NetworkRow kFileServer = {41, "File server address  "};

std::string on_off(bool on) {
    return on ? "ON " : "OFF";
}

void write_at(Screen& screen, int col, int row, std::string_view text) {
    screen.move_to(col, row);
    screen.write(text);
}

void write_bright_at(Screen& screen, int col, int row, std::string_view text) {
    screen.set_bright(true);
    write_at(screen, col, row, text);
    screen.set_bright(false);
}

// Keeps the last two digits and pads with a zero: 7 gives "07", 25 gives "25". Hundreds are
// dropped, so 125 would also give "25".
std::string two_digits(int value) {
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

// The digits at the front of text, moved past; empty when it does not start with one.
std::string_view take_number(std::string_view& text) {
    // The view is passed by reference and shortened, so successive calls walk through the text:
    // "6.1.0" yields "6" and leaves ".1.0". The cast is needed because isdigit is undefined for
    // negative char values.
    std::size_t length = 0;
    while (length < text.size() && std::isdigit(static_cast<unsigned char>(text[length])))
        ++length;
    const std::string_view number = text.substr(0, length);
    text.remove_prefix(length);
    return number;
}

// Stops at one remaining character, so "00" becomes "0" and never an empty text.
std::string_view without_leading_zeros(std::string_view number) {
    while (number.size() > 1 && number.front() == '0')
        number.remove_prefix(1);
    return number;
}

// Paints the frame, the labels and the values; returns the row of "Environment:".
int paint_facts(ProgramState& state, const platform::SystemInfo& info, bool network) {
    Screen& screen = state.screen;
    screen.full_window();
    // The screen height is put into the box specification as two digits: 25 rows give
    // "0101258007".
    screen.draw_box("0101" + two_digits(screen.rows()) + "8007");
    screen.draw_line("010580041");
    screen.draw_line("010780041");
    screen.full_window();
    for (const Label& label : kLabels)
        write_bright_at(screen, label.col, label.row, label.text);
    write_at(screen, 14, 2, dos_version_text(info.kernel_release));
    write_at(screen, 14, 3, rom_date_text(info.bios_date));
    std::uint64_t free_bytes = info.memory_available_bytes;
    // With the overlay setting on, resident memory beyond the overlay's 16384 bytes counts as
    // free: 20480 resident bytes add 4096. The comparison also keeps the unsigned subtraction from
    // wrapping when the program is smaller than that.
    if (state.settings.overlay && info.own_resident_bytes > kOverlayBytes)
        free_bytes += info.own_resident_bytes - kOverlayBytes;
    write_at(screen, 28, 2, display_size(encode_size(info.memory_total_bytes)));
    write_at(screen, 28, 3, display_size(encode_size(free_bytes)));
    write_at(screen, 20, 4, on_off(state.backend->break_checking()));
    // Linux reads nothing back after a write: verify is off.
    write_at(screen, 43, 4, on_off(false));
    write_at(screen, 77, 2, std::to_string(info.serial_ports));
    write_at(screen, 77, 3, std::to_string(info.parallel_ports));
    write_at(screen, 77, 4, info.game_adapter ? "1" : "0");
    // Trimming is switched on for the BIOS item alone and must be switched off again before
    // anything else is written.
    screen.set_trimmed(true);
    screen.move_to(10, 6);
    screen.write_item(bios_text(info), kBiosTextWidth);
    screen.set_trimmed(false);
    if (!network) return kNetworkRow;
    screen.draw_line("010980041");
    screen.full_window();
    write_bright_at(screen, kNetworkInterface.col, kNetworkRow, kNetworkInterface.label);
    // No move is needed: the label ends in two blanks and the cursor stands after it.
    // write_bright_at has already turned bright off, so the number appears in normal intensity.
    screen.write(std::to_string(info.network_node));
    write_bright_at(screen, kFileServer.col, kNetworkRow, kFileServer.label);
    screen.write(std::to_string(info.file_server));
    return kNetworkRow + 2;
}

// Lists the lines in the current window; false when the user answered Esc.
bool list_environment(ProgramState& state, const std::vector<std::string>& lines) {
    Screen& screen = state.screen;
    const int height = screen.window_height();
    // One row of the window is kept for the question. The lower limit of 1 matters because this
    // value is the divisor of the remainder below, and a window of height 1 would otherwise divide
    // by zero.
    const auto per_window = static_cast<std::size_t>(std::max(height - 1, 1));
    bool row_free = true;  // the cursor stands on an empty row
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!row_free) screen.newline();
        screen.write_raw(lines[i]);
        row_free = false;
        if ((i + 1) % per_window != 0 || i + 1 == lines.size()) continue;
        screen.newline();
        if (!continue_question(state)) return false;
        // The question line has been erased, so the next line is written on that row; a newline
        // here would leave a blank row between windows.
        row_free = true;
    }
    // The prompt takes the window's last row; a line shown there moves up first.
    if (!row_free && screen.row() == height) screen.newline();
    // When this answers true, the function leaves before the prompt is painted and before the key
    // wait.
    if (skip_wait_in_pipe_run(screen, state.keyboard)) return true;
    screen.move_to(1, height);
    screen.set_reverse(true);
    screen.write(kContinuePrompt);
    screen.set_reverse(false);
    screen.clear_to_eol();
    state.keyboard.wait();
    return true;
}

}  // namespace

std::string dos_version_text(std::string_view kernel_release) {
    std::string_view rest = kernel_release;
    const std::string_view major = take_number(rest);
    // A release that does not begin with a digit has no version, so the field on the screen stays
    // blank.
    if (major.empty()) return {};
    // The minor number defaults to 0, so both "6" and "6." give "6.0". Leading zeros are dropped
    // from each part: "6.01" gives "6.1".
    std::string_view minor = "0";
    if (!rest.empty() && rest.front() == '.') {
        rest.remove_prefix(1);
        if (const std::string_view digits = take_number(rest); !digits.empty()) minor = digits;
    }
    return std::string(without_leading_zeros(major)) + "." +
           std::string(without_leading_zeros(minor));
}

std::string rom_date_text(std::string_view firmware_date) {
    // The length is tested first, so the fixed positions 2, 5 and 6 are read only when they exist.
    const bool long_year =
        firmware_date.size() == 10 && firmware_date[2] == '/' && firmware_date[5] == '/' &&
        std::all_of(firmware_date.begin() + 6, firmware_date.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (long_year)
        return std::string(firmware_date.substr(0, 6)) + std::string(firmware_date.substr(8));
    const std::size_t slash = firmware_date.find('/');
    // "2021/03/15" has its first slash at 4, so the text starts at 2 and gives "21/03/15". A slash
    // before position 2 starts at 0, because the unsigned subtraction would wrap; an empty date
    // gives an empty text.
    const std::size_t start = slash == std::string_view::npos || slash < 2 ? 0 : slash - 2;
    return std::string(firmware_date.substr(start, kRomDateWidth));
}

std::string bios_text(const platform::SystemInfo& info) {
    std::string joined = info.bios_vendor;
    // The blank is added only between two non-empty parts, so a missing vendor or version leaves
    // no stray blank.
    if (!joined.empty() && !info.bios_version.empty()) joined += ' ';
    joined += info.bios_version;
    std::string text;
    for (char c : joined) {
        // The limit counts kept characters, not those read: unprintable ones are dropped without
        // using up any of the 69 places.
        if (text.size() == kBiosTextWidth) break;
        if (c >= ' ' && c < 0x7F) text += c;
    }
    return text;
}

std::vector<std::string> environment_lines(const std::vector<std::string>& strings,
                                           const platform::Drives& drives) {
    std::vector<std::string> lines;
    lines.reserve(strings.size());
    for (const std::string& text : strings) {
        std::string shown = text;
        // The match is on the start of the string, including "=", so "MANPATH=..." is left as it
        // is. The 5 skips "PATH=" itself.
        if (shown.rfind("PATH=", 0) == 0)
            shown = "PATH=" + platform::dos_path_list(drives, shown.substr(5));
        // Conversion comes before the cut because code page 437 uses one byte a character; cutting
        // the UTF-8 text could split a character and would count bytes instead of columns.
        std::string line = cp437::from_utf8(shown);
        if (line.size() > kEnvironmentLineWidth) line.resize(kEnvironmentLineWidth);
        // Blanks are removed after the cut, so those that end up last because of it go too. A
        // string of blanks alone becomes an empty line but keeps its place in the list.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    // Byte order: a string sorts before a longer one that begins with it.
    std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                // Plain char may be signed, which would sort codes from 0x80 up before the
                // letters; compared as unsigned they come after them.
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
            });
    });
    return lines;
}

void run_system_information(ProgramState& state, ExecutionContext& /*context*/) {
    Screen& screen = state.screen;
    const platform::SystemInfo info = platform::read_system_info();
    const std::vector<std::string> lines =
        environment_lines(platform::environment_strings(), state.drives);
    // The screen is saved before the first paint and restored from the same area at the end, so
    // any new early return in between must restore it as well.
    screen.save(kSaveArea);
    const int environment_row = paint_facts(state, info, state.loop.network_offered);
    write_bright_at(screen, 2, environment_row, "Environment:");
    write_at(screen, 1, environment_row + 1, "\xBA");
    // The window runs from below the heading to the last row: 25 rows with the heading on row 8
    // give 17 rows, or 15 with the network row shown. A 50-row screen would give 42 and is held to
    // 35.
    const int height = std::min(screen.rows() - environment_row, kMaxEnvironmentRows);
    screen.open_window_at(2, environment_row + 1, kEnvironmentWidth, height);
    // The result is not needed here: after Esc and after the last line alike, the screen is
    // restored and the command ends.
    list_environment(state, lines);
    screen.restore(kSaveArea);
}

}  // namespace tuvo
