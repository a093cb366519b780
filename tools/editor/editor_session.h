// One run of the hex/ASCII editor: its two file slots and which one is
// current, the filter, the command letter and the last search strings, and
// the steps it goes through. The parts are defined each in a file of its own:
// editor.cpp (start, run, finish, the block on display), name_prompt.cpp (the
// name prompt, the lookup and the offer to create file 1), command_prompt.cpp
// (the Command prompt with its immediate keys, moves and typed addresses),
// editor_commands.cpp (the commands the immediate keys run) and
// modify_mode.cpp (modify mode and its keys).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "command/vocabulary/filespec.h"
#include "command/vocabulary/program_state.h"
#include "platform/drives.h"
#include "platform/location.h"
#include "screen/field_entry.h"
#include "screen/keys.h"
#include "tools/editor/editor_screen.h"
#include "tools/editor/file_slot.h"

namespace tuvo {

class EditorSession {
  public:
    // What the session does next.
    enum class Step { ask_name, command_prompt, leave };

    EditorSession(ProgramState& state, bool from_list)
        : state_(state),
          screen_(state.screen),
          keyboard_(state.keyboard),
          view_(state.screen),
          from_list_(from_list) {}

    // Saves the screen under the editor and draws the editor's own.
    void start();

    // Closes both files and puts back the screen under the editor.
    void finish();

    // The operand's file as file 1: looked up like a typed name.
    Step open_operand(const ParsedFilespec& spec, std::string_view typed);

    // A file of the file-list screen as file 1.
    Step open_location(const platform::Location& file);

    // Goes from step to step until the editor is left.
    void run(Step step);

  private:
    static constexpr std::size_t kCommandCapacity = 26;
    static constexpr int kBlock = static_cast<int>(FileSlot::kBlockSize);
    static constexpr int kBytesPerRow = 16;
    static constexpr int kFirstSlot = 0;
    static constexpr int kSecondSlot = 1;

    enum class SearchKind { text, hex };

    // --- the name prompt (name_prompt.cpp) ---------------------------------------------------
    Step ask_name();

    // Looks up the first entry that matches a specification and opens it for the current
    // slot; nothing when the name is to be asked again (the reason has been shown).
    std::optional<Step> open_specification(const ParsedFilespec& spec, const std::string& typed);
    std::optional<Step> open_found(const platform::Location& file, const std::string& name,
                                   std::uint8_t attributes);
    std::optional<Step> report_not_opened(const std::string& name);

    // "Create?" after X08 for file 1; Y makes the file.
    std::optional<Step> offer_to_create(const platform::DosDirectory& directory,
                                        const std::string& pattern11, char drive);
    Step opened();

    // Esc at file 2's name: file 1 is current again.
    Step forget_second_file();

    // --- the block (editor.cpp) --------------------------------------------------------------
    FileSlot& slot() { return slots_[current_]; }
    void read_and_show();

    // --- the Command prompt (command_prompt.cpp) ---------------------------------------------
    struct ImmediateKey {
        std::uint8_t key;  // the upper-case letter, or the character itself
        Step (EditorSession::*run)();
    };
    static const std::array<ImmediateKey, 12> kImmediateKeys;
    struct Move {
        std::uint8_t scan_code;
        int delta;  // for Home and End: unused
    };
    static const std::array<Move, 8> kMoves;
    static KeyTraps command_traps();
    static KeyTraps esc_trap();
    Step command_prompt();
    void go_to_address(std::string_view typed);
    void move_by(const Move& move);

    // --- the commands (editor_commands.cpp) --------------------------------------------------
    Step write();
    bool write_block();
    void make_current(int slot_number);
    Step copy();

    // The count of a copy; nothing after Esc.
    std::optional<std::uint64_t> ask_count(std::uint64_t second_position);
    Step modify_ascii() { return modify('A', 0); }
    Step modify_hex() { return modify('H', 0); }
    Step print();
    Step math();
    Step text_search() { return search(SearchKind::text); }
    Step hex_search() { return search(SearchKind::hex); }
    Step search(SearchKind kind);
    Step find(std::string_view pattern, std::uint64_t start, char mode);
    Step ascii_table();
    Step toggle_filter();
    Step other_slot();
    Step close_current();

    // --- modify mode (modify_mode.cpp) -------------------------------------------------------
    // A key of modify mode; nothing: modify mode goes on.
    using ModifyHandler = std::optional<Step> (EditorSession::*)();
    struct ModifyKey {
        Key key;
        ModifyHandler run;
    };
    static const std::array<ModifyKey, 12> kModifyKeys;
    Step modify(char mode, int cursor);
    void store(std::uint8_t byte);
    void store_hex(std::uint8_t first);
    std::optional<Step> cursor_by(int delta);
    std::optional<Step> cursor_right() { return cursor_by(1); }
    std::optional<Step> cursor_left() { return cursor_by(-1); }
    std::optional<Step> cursor_down() { return cursor_by(kBytesPerRow); }
    std::optional<Step> cursor_up() { return cursor_by(-kBytesPerRow); }
    std::optional<Step> cursor_home();
    std::optional<Step> repeat_byte();
    std::optional<Step> fill_rest();
    std::optional<Step> reposition();
    std::optional<Step> truncate();
    std::optional<Step> switch_mode();
    std::optional<Step> modify_summary();
    std::optional<Step> leave_modify() { return Step::command_prompt; }
    ProgramState& state_;
    Screen& screen_;
    Keyboard& keyboard_;
    EditorScreen view_;
    bool from_list_;
    bool tracking_before_ = true;
    std::array<FileSlot, EditorScreen::kSlots> slots_;
    int current_ = kFirstSlot;
    char mode_letter_ = ' ';
    bool filter_ = true;
    std::string last_text_;
    std::string last_hex_;
};

}  // namespace tuvo
