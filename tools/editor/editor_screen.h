// The editor's screen: the frame with its divider and the two vertical lines,
// the rows of the two file slots (name, Command field, address), the prompt
// and message rows, the 16 rows of a block in hexadecimal and as characters,
// the highlighted byte of modify mode, and the key summaries. Everything is
// placed by screen column and row inside the editor's window, which starts at
// column 3 of row 1 and keeps to rows 1 to 25 on a 43-line screen too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/keyboard.h"
#include "screen/screen.h"
#include "tools/editor/file_slot.h"

namespace tuvo {

// The decimal position right-aligned in 8 characters, " =", its hexadecimal form and "h".
std::string address_text(std::uint64_t position);

// The character a byte shows as: 00h always ".", with the filter on also the
// control codes and the bytes from 7Fh up; else the byte itself (its glyph).
unsigned char shown_character(unsigned char byte, bool filter);

// A printed line of a block row (0 to 15): the offset label ("  0=00h"), "| ", the
// hexadecimal part, "|" and the characters, the control codes printed as ".".
std::string printed_block_line(const FileSlot::Block& block, int row, bool filter);

// The printout of a block: the title line, the file's name and the position, the 16
// rows, a form feed.
std::string printed_block(std::string_view name, std::uint64_t position,
                          const FileSlot::Block& block, bool filter);

// Which summary F10 shows.
enum class KeySummary { command_prompt, modify_mode };

class EditorScreen {
  public:
    static constexpr int kSlots = 2;
    static constexpr int kNameWidth = 14;
    static constexpr int kCommandWidth = 26;
    static constexpr int kPromptRow = 6;
    static constexpr int kMessageRow = 7;

    explicit EditorScreen(Screen& screen) : screen_(screen) {}

    // Draws the whole layout over the screen; the editor's window becomes current.
    void draw_layout();

    // Puts the cursor at a screen column and row.
    void move_to(int col, int row);

    // "F10 Help" on row 2 while the Command prompt waits, or the blanks under it.
    void show_help_hint(bool shown);
    // The slot's name, in reverse video when the slot is current.
    void show_name(int slot, std::string_view name, bool current);
    // 14 underscores in reverse video where the slot's name is typed; the cursor on the
    // first, reverse video left on for the entry.
    void start_name_entry(int slot);
    // 26 underscores in the slot's Command field; the cursor on the first.
    void start_command_entry(int slot);
    // The command letter at the start of the slot's Command field.
    void show_command_letter(int slot, char letter);
    // The slot's Command field and address cleared.
    void clear_slot_fields(int slot);
    // The slot's position in its Address field.
    void show_address(int slot, std::uint64_t position);

    // The 16 rows of a block.
    void show_block(const FileSlot::Block& block, bool filter);
    // One byte's hexadecimal digits and character, highlighted or not.
    void show_byte(const FileSlot::Block& block, int index, bool filter, bool highlighted);
    // The hexadecimal and character columns of the 16 rows cleared.
    void clear_block();
    // The cursor on a byte's first hexadecimal digit, or on its character.
    void move_to_hex(int index);
    void move_to_character(int index);

    // The message row cleared, then the text written at its start.
    void show_message(std::string_view text);
    // The message row cleared.
    void clear_message() { show_message({}); }
    // The prompt row cleared; the text written at a screen column there.
    void show_prompt(int col, std::string_view text);
    // The prompt row cleared.
    void clear_prompt() { show_prompt(3, {}); }

    // A key summary in a frame of the menu colours, until a key is pressed.
    void show_key_summary(Keyboard& keyboard, KeySummary summary, int menu_fg, int menu_bg);

    Screen& screen() { return screen_; }

  private:
    void clear_row_part(int row, int first_col, int last_col);

    Screen& screen_;
};

}  // namespace tuvo
