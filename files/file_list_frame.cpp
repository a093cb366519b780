// The file-list frame as data: the boxes, dividing lines and joints, the key
// help texts and titles, each with its place, drawn in order so that later
// lines form the joints with the frames drawn before them.
#include "files/file_list_frame.h"
#include "platform/text.h"
#include "screen/placed_text.h"

#include <array>

#include "command/vocabulary/file_entry.h"
#include "screen/list_browser.h"

namespace tuvo {
namespace {

struct Joint {
    int col;
    int row;
    char ch;
};

// Title box (rows 1-3), list box (row 3 to the last row of a 43-line screen),
// totals box (rows 3-8), each with its interior kept.
constexpr std::array<std::string_view, 3> kBoxes = {"01010380061", "01034145061", "51030630061"};
// The double line under the column headings and the column separators, then the
// totals box's own double line and separators.
constexpr std::array<std::string_view, 8> kBoxLines = {
    "010545051", "14053901",  "23053901", "32053901",
    "38053901",  "510530051", "61050401", "67050401",
};
// Where the title box meets the list box and the totals box.
constexpr std::array<Joint, 4> kBoxJoints = {{
    {1, 3, '\xC3'},
    {45, 3, '\xC2'},
    {51, 3, '\xC2'},
    {80, 3, '\xB4'},
}};
constexpr std::array<PlacedText, 4> kBoxTexts = {{
    {2, 4, "Filename.Ext   Bytes    Date   Time  Attrs "},
    {62, 4, "Files      Bytes"},
    {53, 6, "Total:  \xB3"},
    {53, 7, "Marked: \xB3"},
}};

// The key help: a double box whose height depends on the single-file operations.
constexpr std::string_view kHelpBoxWithOperations = "51091730071";
constexpr std::string_view kHelpBoxWithoutOperations = "51091130071";
constexpr int kHelpWindowCol = 53;
constexpr int kHelpWindowRow = 9;
constexpr int kHelpWindowWidth = 28;
constexpr int kHelpWindowHeightWithOperations = 17;
constexpr int kHelpWindowHeightWithoutOperations = 16;
// The divider between the two key columns, the dividing lines of the Other and
// Mark sections, and the line of the single-file section.
constexpr std::string_view kHelpDivider = "67091103";
constexpr std::array<std::string_view, 2> kHelpSectionLines = {"671514031", "511617031"};
constexpr std::string_view kOperationsLine = "511930031";
constexpr PlacedText kOperationsTitle = {54, 19, " Operate on single file "};

// Inside the key help window.
constexpr std::array<PlacedText, 4> kHelpTitles = {{
    {4, 1, " Move "},
    {19, 1, " Sort "},
    {19, 7, " Other "},
    {4, 8, " Mark "},
}};
constexpr std::array<PlacedText, 16> kHelpTexts = {{
    {1, 2, " PgUp \xB3 PgDn"},
    {16, 2, "  F1 - name"},
    {1, 3, " Home \xB3 End"},
    {16, 3, "  F2 - size"},
    {1, 4, "   \x18  \xB3  \x19"},
    {16, 4, "  F3 - ext"},
    {1, 5, "   \x1B  \xB3  \x1A"},
    {16, 5, "  F4 - date"},
    {1, 6, " 1st letter"},
    {16, 6, "  F5 -invrt"},
    {1, 7, "F7 - nxt mrkd"},
    {16, 8, "  F8 -short"},
    {1, 9, " Ins  \xB3 Del"},
    {16, 9, " Esc - done"},
    {1, 10, " F6 - invert"},
    {16, 10, "  ^C - quit"},
}};
constexpr std::array<PlacedText, 5> kOperationTexts = {{
    {4, 12, "Press Ctrl & Fn key"},
    {1, 13, "F1 Display  \xB3 F2 Print"},
    {1, 14, "F3 Edit     \xB3 F4 Text srch"},
    {1, 15, "F5 Ch dir   \xB3"},
    {1, 16, "F9 Delete   \xB3 F10 Destroy"},
}};
constexpr Joint kOperationsJoint = {13, 17, '\xCF'};

// The list columns between the separators, blanked below the last entry of a page.
constexpr std::array<ListColumn, 5> kListColumns = {{{2, 12}, {15, 8}, {24, 8}, {33, 5}, {39, 6}}};

constexpr std::size_t kEntryColumnsWidth = 31;
constexpr int kTotalsCol = 62;
constexpr int kTotalsRow = 6;
constexpr int kMarkedRow = 7;
// The byte totals end at the box's right border.
constexpr std::size_t kTotalBytesWidth = 11;

void put_joint(Screen& screen, const Joint& joint) {
    screen.move_to(joint.col, joint.row);
    screen.write_raw(std::string_view(&joint.ch, 1));
}

void draw_key_help(Screen& screen, bool single_file) {
    screen.draw_box(single_file ? kHelpBoxWithOperations : kHelpBoxWithoutOperations);
    screen.draw_line(kHelpDivider);
    for (std::string_view line : kHelpSectionLines)
        screen.draw_line(line);
    if (single_file) {
        screen.draw_line(kOperationsLine);
        screen.set_reverse(true);
        write_raw_at(screen, kOperationsTitle);
        screen.set_reverse(false);
    }
    screen.move_to(kHelpWindowCol, kHelpWindowRow);
    screen.open_window(kHelpWindowWidth, single_file ? kHelpWindowHeightWithOperations
                                                     : kHelpWindowHeightWithoutOperations);
    screen.set_reverse(true);
    for (const PlacedText& title : kHelpTitles)
        write_raw_at(screen, title);
    screen.set_reverse(false);
    for (const PlacedText& text : kHelpTexts)
        write_raw_at(screen, text);
    if (single_file) {
        for (const PlacedText& text : kOperationTexts)
            write_raw_at(screen, text);
        put_joint(screen, kOperationsJoint);
    }
    screen.full_window();
}

}  // namespace

void draw_file_list_frame(Screen& screen, std::string_view op_name, std::string_view file_spec,
                          bool single_file) {
    screen.full_window();
    screen.clear_window();
    for (std::string_view box : kBoxes)
        screen.draw_box(box);
    for (std::string_view line : kBoxLines)
        screen.draw_line(line);
    draw_key_help(screen, single_file);
    for (const Joint& joint : kBoxJoints)
        put_joint(screen, joint);
    for (const PlacedText& text : kBoxTexts)
        write_raw_at(screen, text);
    write_frame_title(screen, op_name, file_spec);
}

void write_frame_title(Screen& screen, std::string_view op_name, std::string_view file_spec) {
    screen.full_window();
    screen.open_window_at(2, 2, 78, 2);
    screen.write(trim_right(op_name));
    screen.write(" ");
    screen.clear_to_eol();
    screen.write(file_spec);
    screen.full_window();
}

void write_list_totals(Screen& screen, std::size_t count, std::uint64_t bytes,
                       std::size_t marked_count, std::uint64_t marked_bytes) {
    screen.move_to(kTotalsCol, kTotalsRow);
    screen.write_raw(right_aligned(count, 5) + "\xB3 " + size_text(bytes, kTotalBytesWidth));
    screen.move_to(kTotalsCol, kMarkedRow);
    screen.write_raw(right_aligned(marked_count, 5) + "\xB3 " +
                     size_text(marked_bytes, kTotalBytesWidth));
}

std::string entry_columns(std::string_view size_column, std::string_view date,
                          std::string_view time, std::string_view attributes) {
    std::string text;
    for (std::string_view part : {size_column, date, time, attributes}) {
        text += '\xB3';
        text += part;
    }
    text.resize(kEntryColumnsWidth, ' ');
    return text;
}

void clear_list_rows(Screen& screen, int row, int count) {
    clear_list_columns(screen, row, count, kListColumns);
}

}  // namespace tuvo
