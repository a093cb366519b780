// The drive commands /CX, /SX and /IX. A drive is a host directory, so /IX
// shows the allocation figures of the host file system and says plainly that
// there is no BIOS parameter block or boot sector to show.
#include "system/disks.h"

#include <array>
#include <cstdio>

#include "command/vocabulary/report.h"
#include "platform/text.h"
#include "screen/box_descriptor.h"
#include "screen/placed_text.h"

namespace tuvo {

namespace {

// /SX and /IX take their figures from platform::disk_space and fall back to a default DiskSpace
// when that query yields nothing, so their output still appears. /IX saves the screen, paints the
// fixed frame once and then repaints only the values for each listed drive letter typed, until Esc
// restores what was there. The value painter counts its columns and rows from the window the frame
// painter leaves open, so the frame must come first. /CX works on state.drives and keeps the drive
// and directory in state.loop in step with it.
std::string decimal(std::uint64_t value) {
    return right_aligned(value, 0);
}

// The labels of the /IX screen at their places in the information window.
constexpr std::array<PlacedText, 16> kLabels{{
    {1, 1, "Drives:  "},
    {1, 2, "Data for drive"},
    {1, 4, "From BIOS Parameter Block:"},
    {1, 5, "Media descriptor byte"},
    {42, 6, "Starting at sector"},
    {1, 7, "Reserved sectors"},
    {1, 8, "FAT -"},
    {1, 9, "Root directory"},
    {1, 10, "Data"},
    {1, 12, "From DOS:"},
    {24, 13, "Total"},
    {49, 13, "Free"},
    {1, 14, "Bytes"},
    {1, 15, "Clusters"},
    {1, 16, "Bytes/Sector"},
    {1, 17, "Sectors/Cluster"},
}};

// Stands where FAT figures would be, in the BIOS block and again under the boot sector heading,
// followed by the host file system's name in parentheses.
constexpr std::string_view kNotFat = "Not a FAT file system";

// Clears from the given column rightwards, so a label to its left survives and a shorter value
// leaves no remains of a longer one. The cursor is then in place for the value.
void clear_line_at(Screen& screen, int col, int row) {
    screen.move_to(col, row);
    screen.clear_to_eol();
}

// Draws the box and rules in full-screen coordinates, then switches to the inner window to which
// the label positions belong.
void paint_frame(Screen& screen, const std::string& drive_list) {
    const int rows = screen.rows();
    screen.full_window();
    screen.draw_box(
        box_descriptor({.column = 1, .row = 1, .height = rows, .width = 80, .style = 7}));
    screen.draw_line("010480041");
    screen.draw_line("011280041");
    screen.draw_line("011980041");
    // This window starts at column 2, so the reverse bar cleared on the last row leaves the box's
    // left border in column 1 alone.
    screen.open_window_at(2, 1, 78, rows);
    screen.set_reverse(true);
    screen.move_to(1, rows);
    screen.clear_to_eol();
    write_at(screen, {21, rows, " Enter a drive letter, or Esc to quit "});
    screen.set_reverse(false);
    screen.full_window();
    screen.open_window_at(13, 2, 60, 23);
    screen.set_bright(true);
    for (const PlacedText& label : kLabels)
        write_at(screen, label);
    write_at(screen, {52, 7, "0"});
    screen.set_bright(false);
    write_at(screen, {10, 1, drive_list});
}

// The figures of one drive: the host file system's in place of a FAT's.
void paint_drive(ProgramState& state, char drive) {
    Screen& screen = state.screen;
    const platform::DiskSpace space = platform::disk_space(state.drives, drive).value_or({});
    write_at(screen, {16, 2, std::string(1, drive)});
    screen.clear_to_eol();
    const std::string not_fat = std::string(kNotFat) + " (" + space.file_system + ")";
    clear_line_at(screen, 24, 5);
    screen.write(not_fat);
    for (int row = 7; row <= 10; ++row) {
        clear_line_at(screen, 24, row);
        // The label "FAT -" ends at column 5, so this row is cleared from column 7 instead of 24.
        if (row == 8) clear_line_at(screen, 7, row);
    }
    write_at(screen, {18, 14, right_aligned(space.total_bytes, 11)});
    write_at(screen, {42, 14, right_aligned(space.free_bytes, 11)});
    // Multiplying before dividing keeps the fraction until the end: 333 free of 1000 blocks gives
    // 33300 / 1000 = 33, where dividing first would give 0. A total of zero blocks shows 0 instead
    // of dividing by zero.
    const std::uint64_t percent =
        space.total_blocks == 0 ? 0 : space.free_blocks * 100 / space.total_blocks;
    // The two trailing blanks cover the digits left over when "100%" gives way to a one-digit
    // figure such as "5%".
    screen.write(" = " + decimal(percent) + "%  ");
    // A fragment of the host file system stands for both a cluster and its one sector.
    write_at(screen, {18, 15, right_aligned(space.total_blocks, 11)});
    write_at(screen, {42, 15, right_aligned(space.free_blocks, 11)});
    clear_line_at(screen, 24, 16);
    screen.write(decimal(space.fragment_size));
    clear_line_at(screen, 24, 17);
    screen.write("1");
    screen.move_to(1, 19);
    screen.clear_to_end_of_window();
    screen.set_bright(true);
    write_at(screen, {1, 19, "From Boot Sector:"});
    screen.set_bright(false);
    write_at(screen, {24, 20, not_fat});
}

}  // namespace

// With 1234 bytes free of 5000 on C, the text is seven blanks, then "1234 bytes free on C: out of
// 5000".
std::string free_space_text(char drive, const platform::DiskSpace& space) {
    return right_aligned(space.free_bytes, 11) + " bytes free on " + std::string(1, drive) +
           ": out of " + decimal(space.total_bytes);
}

void show_free_space_line(ProgramState& state, char drive) {
    state.screen.write(
        free_space_text(drive, platform::disk_space(state.drives, drive).value_or({})));
    state.screen.newline();
}

void run_change_drive(ProgramState& state, ExecutionContext& context) {
    const char drive = context.input_drive;
    // Naming the drive already saved in the loop state ends the command without a report.
    if (drive == state.loop.saved_drive) return;
    (void)state.drives.select_drive(drive);
    state.loop.saved_drive = drive;
    // Saved together with the drive, since a directory kept from the previous drive would not
    // belong to the new one.
    state.loop.saved_directory = state.drives.current_directory(drive);
    // The change is complete by now; the switch suppresses only the report.
    if (context.has(SwitchId::no_warning)) return;
    ReportItems items;
    items.drive = drive;
    state.screen.write(report_line(CommandId::change_drive, items));
    state.screen.newline();
}

void run_free_space(ProgramState& state, ExecutionContext& context) {
    show_free_space_line(state, context.input_drive);
}

void run_disk_information(ProgramState& state, ExecutionContext& context) {
    Screen& screen = state.screen;
    // Read once: the same string is displayed and decides which typed letters repaint the figures.
    const std::string drives = state.drives.drive_list();
    screen.save(1);
    paint_frame(screen, drives);
    paint_drive(state, context.input_drive);
    while (true) {
        // Painting leaves the cursor lower on the screen, so each round returns it to the drive
        // letter's place.
        screen.move_to(16, 2);
        const Key key = state.keyboard.wait();
        if (key.is(ascii::kEsc)) break;
        if (key.extended) continue;
        char letter = static_cast<char>(key.code);
        // Maps lower case to upper before the lookup, for example 'c' (99) to 99 - 97 + 65 = 67,
        // 'C'. Other characters pass unchanged.
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
        screen.write(std::string(1, letter));
        screen.clear_to_eol();
        if (drives.find(letter) != std::string::npos) paint_drive(state, letter);
    }
    screen.restore(1);
}

}  // namespace tuvo
