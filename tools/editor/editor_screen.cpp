// The editor's layout as data: the screen columns of each slot's fields, the
// descriptors of the frame and its lines, the texts of the key summaries.
#include "tools/editor/editor_screen.h"

#include <array>

#include "platform/text.h"
#include "screen/field_entry.h"
#include "screen/keys.h"
#include "screen/questions.h"
#include "tools/evaluator.h"

namespace tuvo {
namespace {

// Places names, addresses and 256-byte blocks at fixed cells of the screen, and builds the same
// block rows as plain text for the printer. draw_layout has to run first, because it opens the
// window whose origin move_to counts from. After that the show_, start_ and clear_ methods each
// redraw their own cells and leave the rest alone. A byte's place follows from its index in the
// block through hex_column and block_row, and printed_block_line reuses hex_column so that the
// printout keeps the spacing of the screen. No block or file state is kept here; callers pass in
// what is to be shown.
constexpr int kWindowCol = 3;  // the editor's window starts here on row 1
constexpr int kWindowWidth = 77;
constexpr int kWindowRows = 25;
// 3 + 77 - 1 = 79, which is also the column of the last character of a block row.
constexpr int kLastCol = kWindowCol + kWindowWidth - 1;

constexpr std::string_view kFrame = "0101258007";
constexpr std::string_view kDivider = "010880031";
constexpr std::string_view kOffsetLine = "11081804";
constexpr std::string_view kCharacterLine = "63081804";
constexpr std::string_view kSummaryFrame = "170910440701";

constexpr std::string_view kBanner = "TUVO 6.01";
constexpr std::string_view kHelpHint = "F10 Help";
constexpr int kHelpHintCol = 71;

// The columns of the two slots: label, then the field after it.
constexpr std::array<int, EditorScreen::kSlots> kLabelCol = {3, 42};
// Nine columns after the label, the length of "Command: " with its blank. The first slot's 26
// characters end in column 37, before the second label at 42; the second slot's end in 76.
constexpr std::array<int, EditorScreen::kSlots> kFieldCol = {12, 51};
constexpr int kNameRow = 3;
constexpr int kCommandRow = 4;
constexpr int kAddressRow = 5;

constexpr int kFirstBlockRow = 9;
constexpr int kBlockRows = 16;
constexpr int kBytesPerRow = 16;
constexpr int kOffsetCol = 3;
constexpr int kFirstHexCol = 13;
// The eighth byte of a row ends in column 35, so starting at 39 leaves a wider gap between the two
// halves than the single blank between bytes.
constexpr int kSecondHexCol = 39;  // the last 8 bytes of a row
constexpr int kHexHalf = 8;
constexpr int kFirstCharacterCol = 64;
constexpr int kHexWidth = 50;  // columns 13 to 62

// Both summaries need the same number of lines, because show_key_summary binds one reference to
// either array. The blank after each \x escape matters too: a hex digit standing directly behind
// it would be read as part of the escape.
constexpr std::array<std::string_view, 7> kCommandSummary = {
    " Number or /MA expression - omit '/MA'",
    "    or   Home End PgUp PgDn \x18 \x19 \x1B \x1A",
    "  Esc-close file   Tab-other file",
    " A)SCII modify    T)ext search     P)rint",
    " H)ex modify      hex (S)earch     W)rite",
    " F)ilter          @-ASCII table    M)ath",
    " C)opy from 2 to 1",
};
constexpr std::array<std::string_view, 7> kModifySummary = {
    " Home \x18 \x19 \x1B \x1A", " Esc    'Command'",      " Tab    change mode",
    " ^Home  reposition",        " ^\x1A     repeat char", " ^End   fill rest of buffer",
    " ^Z     truncate file",
};

// The upper four bits pick the first digit and the lower four the second, so A7h gives "A7".
std::string two_hex_digits(unsigned char byte) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    return {kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

// "  0=00h" ... "240=F0h": a row's offset in the block.
std::string offset_label(int row) {
    const auto offset = static_cast<unsigned>(row * kBytesPerRow);
    // The last row's offset is 240, so the cast to a byte loses nothing and two hexadecimal digits
    // are enough.
    return right_aligned(offset, 3) + "=" + two_hex_digits(static_cast<unsigned char>(offset)) +
           "h";
}

// Index 26 is byte 10 of its row, hence in the second half: 39 + 3 * (10 - 8) = 45. Each byte
// takes two digits and a blank.
int hex_column(int index) {
    const int in_row = index % kBytesPerRow;
    return in_row < kHexHalf ? kFirstHexCol + 3 * in_row : kSecondHexCol + 3 * (in_row - kHexHalf);
}

// Indexes 0 to 255 give rows 9 to 24.
int block_row(int index) {
    return kFirstBlockRow + index / kBytesPerRow;
}

}  // namespace

std::string address_text(std::uint64_t position) {
    // A 64-bit number has at most 20 decimal digits, so the buffer also holds the longest position
    // and its terminating zero. Position 256 gives "     256 =100h".
    char decimal[24];
    std::snprintf(decimal, sizeof decimal, "%8llu", static_cast<unsigned long long>(position));
    return std::string(decimal) + " =" + convert_to_base(static_cast<std::int64_t>(position), 16) +
           "h";
}

unsigned char shown_character(unsigned char byte, bool filter) {
    // Tested before the filter, so the zeros read_block leaves past the end of a file show as dots
    // in either setting.
    if (byte == 0) return '.';
    if (filter && (byte < 0x20 || byte >= 0x7F)) return '.';
    return byte;
}

// Starts from a field of blanks and overwrites only the digits, which leaves the gaps between
// bytes and halves in place. The row must be 0 to 15, as the block is indexed without a check.
std::string printed_block_line(const FileSlot::Block& block, int row, bool filter) {
    std::string hex(kHexWidth, ' ');
    std::string characters;
    for (int i = 0; i < kBytesPerRow; ++i) {
        const unsigned char byte = block[static_cast<std::size_t>(row * kBytesPerRow + i)];
        // The offset within the field is the screen column less 13. The last byte goes to 60 - 13
        // = 47 and takes 47 and 48, inside the 50 characters.
        hex.replace(static_cast<std::size_t>(hex_column(i) - kFirstHexCol), 2,
                    two_hex_digits(byte));
        // The filter is applied first, so with the filter off bytes from 80h up still reach the
        // printer unchanged.
        unsigned char shown = shown_character(byte, filter);
        // A printer acts on control codes instead of showing them.
        if (shown < 0x20 || shown == 0x7F) shown = '.';
        characters.push_back(static_cast<char>(shown));
    }
    return offset_label(row) + "| " + hex + "|" + characters;
}

std::string printed_block(std::string_view name, std::uint64_t position,
                          const FileSlot::Block& block, bool filter) {
    constexpr std::string_view kLineEnd = "\r\n";
    constexpr std::size_t kTitleIndent = 17;  // the title starts in column 18
    constexpr int kSpacingLines = 4;
    std::string text(kTitleIndent, ' ');
    text += kBanner;
    // The first of the four line ends finishes the title line; the other three make blank lines.
    // The loop after the address works the same way.
    for (int i = 0; i < kSpacingLines; ++i)
        text += kLineEnd;
    text += "File:    ";
    text += name;
    text += kLineEnd;
    text += "Address: " + std::to_string(position) + " =" +
            convert_to_base(static_cast<std::int64_t>(position), 16) + "h";
    for (int i = 0; i < kSpacingLines; ++i)
        text += kLineEnd;
    for (int row = 0; row < kBlockRows; ++row) {
        text += printed_block_line(block, row, filter);
        text += kLineEnd;
    }
    // The form feed ends the page, so whatever is printed next starts on a new one.
    text += '\f';
    return text;
}

void EditorScreen::move_to(int col, int row) {
    // The window's columns count from 1 at screen column 3, so column 3 becomes 1 and column 79
    // becomes 77. Rows need no shift because the window starts on row 1.
    screen_.move_to(col - kWindowCol + 1, row);
}

// Both columns are included, and last_col must not lie before first_col, or the unsigned length
// would become huge. The cursor ends up behind the blanks, so callers move again before they
// write.
void EditorScreen::clear_row_part(int row, int first_col, int last_col) {
    move_to(first_col, row);
    screen_.write(std::string(static_cast<std::size_t>(last_col - first_col + 1), ' '));
}

void EditorScreen::draw_layout() {
    // The frame and lines are drawn while the full window is current. The editor's window is
    // opened only afterwards, and every move_to below depends on it.
    screen_.full_window();
    screen_.draw_box(kFrame);
    screen_.draw_line(kDivider);
    screen_.draw_line(kOffsetLine);
    screen_.draw_line(kCharacterLine);
    screen_.open_window_at(kWindowCol, 1, kWindowWidth, kWindowRows);
    move_to(3, 2);
    screen_.write(kBanner);
    for (int slot = 0; slot < kSlots; ++slot) {
        move_to(kLabelCol[slot], kNameRow);
        screen_.write(slot == 0 ? "File  1:" : "File  2:");
        move_to(kLabelCol[slot], kCommandRow);
        screen_.write("Command: ");
        screen_.write(std::string(kCommandWidth, '_'));
        move_to(kLabelCol[slot], kAddressRow);
        screen_.write("Address:");
    }
    move_to(3, 8);
    screen_.write(" Offset ");
    move_to(31, 8);
    screen_.write(" Hexadecimal ");
    move_to(68, 8);
    screen_.write(" ASCII ");
    for (int row = 0; row < kBlockRows; ++row) {
        move_to(kOffsetCol, kFirstBlockRow + row);
        screen_.write(" " + offset_label(row));
    }
    clear_message();
}

void EditorScreen::show_help_hint(bool shown) {
    move_to(kHelpHintCol, 2);
    // The blanks are a temporary string seen through a string_view; it lives until the end of this
    // statement, long enough for the write.
    screen_.write(shown ? kHelpHint : std::string(kHelpHint.size(), ' '));
}

void EditorScreen::show_name(int slot, std::string_view name, bool current) {
    move_to(kFieldCol[slot], kNameRow);
    screen_.set_reverse(current);
    screen_.write_item(name, kNameWidth);
    screen_.set_reverse(false);
}

// Reverse video stays on when this returns, so the caller must see that it is switched off after
// the entry. show_name does that as its last step.
void EditorScreen::start_name_entry(int slot) {
    move_to(kFieldCol[slot], kNameRow);
    screen_.set_reverse(true);
    screen_.write(std::string(kNameWidth, '_'));
    move_to(kFieldCol[slot], kNameRow);
}

void EditorScreen::start_command_entry(int slot) {
    move_to(kFieldCol[slot], kCommandRow);
    screen_.write(std::string(kCommandWidth, '_'));
    // Writing the underscores moved the cursor past them, so it is put back to where typing
    // begins.
    move_to(kFieldCol[slot], kCommandRow);
}

void EditorScreen::show_command_letter(int slot, char letter) {
    move_to(kFieldCol[slot], kCommandRow);
    screen_.write(std::string(1, letter));
}

// Leaves blanks, not underscores, which come back with start_command_entry. The name on the row
// above is untouched.
void EditorScreen::clear_slot_fields(int slot) {
    clear_row_part(kCommandRow, kFieldCol[slot], kFieldCol[slot] + kCommandWidth - 1);
    clear_row_part(kAddressRow, kFieldCol[slot], kFieldCol[slot] + kCommandWidth - 1);
}

void EditorScreen::show_address(int slot, std::uint64_t position) {
    move_to(kFieldCol[slot], kAddressRow);
    screen_.write_item(address_text(position), kCommandWidth);
}

// Draws each byte without highlight, so a highlighted cursor byte has to be shown again with
// show_byte afterwards.
void EditorScreen::show_block(const FileSlot::Block& block, bool filter) {
    for (int index = 0; index < static_cast<int>(block.size()); ++index)
        show_byte(block, index, filter, false);
}

void EditorScreen::show_byte(const FileSlot::Block& block, int index, bool filter,
                             bool highlighted) {
    const unsigned char byte = block[static_cast<std::size_t>(index)];
    screen_.set_reverse(highlighted);
    move_to_hex(index);
    screen_.write(two_hex_digits(byte));
    move_to_character(index);
    const char shown = static_cast<char>(shown_character(byte, filter));
    // The character may be a control code when the filter is off, so it goes through write_raw,
    // while the digits use the ordinary write.
    screen_.write_raw(std::string_view(&shown, 1));
    screen_.set_reverse(false);
}

// Clears columns 13 to 62 and 64 to 79. The offset labels and the vertical line in column 63 stay,
// so the layout need not be redrawn.
void EditorScreen::clear_block() {
    for (int row = 0; row < kBlockRows; ++row) {
        clear_row_part(kFirstBlockRow + row, kFirstHexCol, kFirstHexCol + kHexWidth - 1);
        clear_row_part(kFirstBlockRow + row, kFirstCharacterCol,
                       kFirstCharacterCol + kBytesPerRow - 1);
    }
}

void EditorScreen::move_to_hex(int index) {
    move_to(hex_column(index), block_row(index));
}

void EditorScreen::move_to_character(int index) {
    move_to(kFirstCharacterCol + index % kBytesPerRow, block_row(index));
}

// The whole row is blanked first so that a shorter text leaves nothing of a longer one behind.
// clear_message relies on this by passing an empty text.
void EditorScreen::show_message(std::string_view text) {
    clear_row_part(kMessageRow, 3, kLastCol);
    move_to(3, kMessageRow);
    screen_.write(text);
}

// The column moves only the text; the row is cleared from column 3 whatever the column is.
void EditorScreen::show_prompt(int col, std::string_view text) {
    clear_row_part(kPromptRow, 3, kLastCol);
    move_to(col, kPromptRow);
    screen_.write(text);
}

void EditorScreen::show_key_summary(Keyboard& keyboard, KeySummary summary, int menu_fg,
                                    int menu_bg) {
    // Must come before the colour change and the frame, and be matched by the restore with the
    // same number at the end, or the editor's screen would stay covered.
    screen_.save(4);
    screen_.set_colour(menu_fg, menu_bg);
    screen_.draw_box(kSummaryFrame);
    const auto& lines = summary == KeySummary::command_prompt ? kCommandSummary : kModifySummary;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Goes to screen_ directly, because these positions count inside the summary's frame and
        // must not get move_to's column shift.
        screen_.move_to(1, static_cast<int>(i) + 1);
        screen_.write_raw(lines[i]);
    }
    screen_.move_to(1, screen_.window_height());
    write_continue_prompt(screen_);
    screen_.clear_to_eol();
    read_raw_key(screen_, keyboard);
    screen_.restore(4);
}

}  // namespace tuvo
