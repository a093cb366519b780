// The stored-commands screen. The upper half lists one of the two stores, the
// lower half says which keys pick a line; a picked line is edited in place with
// the line reader's edit mode under a box of its editing keys.
#include "files/stored_commands.h"

#include <array>
#include <string>
#include <string_view>

#include "files/line_reader.h"
#include "platform/text.h"
#include "screen/keys.h"
#include "screen/placed_text.h"

namespace tuvo {
namespace {

// Works in a cycle: draw the key summary and the list, ask for a slot, edit a copy of its text,
// then act on how the edit ended. A slot changes only through store(), which writes straight into
// the settings or the history of the program state, so a dropped edit leaves both as they were.
// Esc at the first question and running a line are the two ways out; both put the saved screen
// back and give the main loop its next step.
constexpr int kListTitleColumn = 32;
// Ten entries fill rows 3 to 12, ending just above the lower line in row 13.
constexpr int kFirstListRow = 3;
constexpr int kUpperLineRow = 2;
constexpr int kLowerLineRow = 13;
constexpr int kQuestionRow = 15;
constexpr int kEditRow = 16;
constexpr std::string_view kWhichCommand = "Which command? ";
// Far enough right to leave the first question standing in columns 1 to 15 of the same row.
constexpr int kMoveToColumn = 20;
constexpr std::string_view kMoveTo = "Move to (0-9, A-J)? ";
constexpr std::string_view kVerticalBar = "\xB3";
constexpr std::string_view kHorizontal = "\xC4";

// The key summary of the screen, framed by a double box that keeps it.
constexpr std::array<PlacedText, 3> kKeySummary{{
    {22, 19, "0-9, A-J - enter/edit/execute command"},
    {27, 20,
     "\x1B"
     " \x1A - see other command list"},
    {27, 21, "Esc - return to normal prompt"},
}};
constexpr std::string_view kKeySummaryBox = "20180541071";

// The editing keys, in a double box whose interior is left as the window.
constexpr std::string_view kEditHelpBox = "031806760701";
constexpr std::array<std::string_view, 4> kEditHelp{{
    " Home - start \xB3 ^Home - erase from start    \xB3 \x11\xC4\xD9 - change and execute",
    " End  - end   \xB3 ^End  - erase to end        \xB3 Esc - change, don't execute",
    "  \x1B"
    "   - left  \xB3 ^X    - erase entire line   \xB3 ^C  - do not change",
    "  \x1A"
    "   - right \xB3 Ins - on/off \xB3 Del - delete \xB3 TAB - move to other command",
}};
// Where the box's dividing bars meet its top and bottom edges.
constexpr std::string_view kTopJoint = "\xD1\xCD";
constexpr std::string_view kBottomJoint = "\xCF\xCD";
// Full-screen positions, not those of the box's window. The bar in column 33 occurs only in the
// last help line, so it has a joint at the bottom but none at the top.
constexpr std::array<PlacedText, 5> kEditHelpJoints{{
    {18, 18, kTopJoint},
    {48, 18, kTopJoint},
    {18, 23, kBottomJoint},
    {33, 23, kBottomJoint},
    {48, 23, kBottomJoint},
}};

// The leading blank makes both titles 16 characters long, so each wholly covers the other when the
// lists change places.
constexpr std::string_view kFunctionKeyTitle = " Stored commands";
constexpr std::string_view kHistoryTitle = "Last 10 commands";

// Keeps references only, so the program state must outlive it. The list on show lasts from one
// pick to the next, but a new object starts with the history again.
class StoredCommandsScreen {
  public:
    explicit StoredCommandsScreen(ProgramState& state) : state_(state), screen_(state.screen) {}

    LoopStep run() {
        // put_back_screen() restores slot 1 in either case: with the function-key window already
        // up, slot 1 must hold the picture from before it, and saving now would replace that.
        if (!state_.loop.function_key_window_shown) screen_.save(1);
        screen_.full_window();
        screen_.clear_window();
        draw_horizontal_line(kUpperLineRow);
        draw_horizontal_line(kLowerLineRow);
        for (;;) {
            show_key_summary();
            show_list();
            std::optional<StoredSlot> chosen = ask_slot(1, kWhichCommand);
            if (!chosen) return leave();
            // A key may name a slot of the list not on show; that list is then brought up before
            // the edit.
            if (chosen->list != list_) {
                list_ = chosen->list;
                show_list();
            }
            std::string line = slot_text(*chosen);
            show_edit_help();
            switch (edit_line(state_, line)) {
                case ReadOutcome::stored_commands:
                    store(*chosen, line);
                    break;
                case ReadOutcome::run:
                    store(*chosen, line);
                    // An emptied line has been stored, which clears the slot, but there is nothing
                    // to run, so the screen stays.
                    if (line.empty()) break;
                    put_back_screen();
                    return run_line_at_once(state_, line);
                case ReadOutcome::menus:
                    // The edited text goes to the target alone; the slot first picked keeps its
                    // old text. Esc here drops the edit.
                    if (std::optional<StoredSlot> target = ask_slot(kMoveToColumn, kMoveTo)) {
                        store(*target, line);
                    }
                    break;
                case ReadOutcome::nothing:
                case ReadOutcome::end_program:
                case ReadOutcome::run_directly:
                    break;
            }
        }
    }

  private:
    void draw_horizontal_line(int row) {
        screen_.move_to(1, row);
        std::string line;
        for (int col = 0; col < Screen::kColumns; ++col)
            line += kHorizontal;
        screen_.write(line);
    }

    void show_key_summary() {
        screen_.full_window();
        // Wipes the edited line and the help box from row 16 down; the question row above is left
        // for ask_slot() to overwrite.
        screen_.move_to(1, kEditRow);
        screen_.clear_to_end_of_window();
        for (const PlacedText& placed : kKeySummary)
            write_at(screen_, placed);
        screen_.draw_box(kKeySummaryBox);
    }

    void show_list() {
        const bool function_keys = list_ == StoredSlot::List::function_keys;
        screen_.move_to(kListTitleColumn, 1);
        screen_.write(function_keys ? kFunctionKeyTitle : kHistoryTitle);
        for (std::size_t row = 0; row < CommandHistory::kEntries; ++row) {
            // The history is stored newest first but shown oldest first: row 0, label A, is index
            // 9, and row 9, label J, is index 0. These labels must agree with
            // stored_slot_for_key().
            StoredSlot slot{list_, function_keys ? row : CommandHistory::kEntries - 1 - row};
            screen_.move_to(1, kFirstListRow + static_cast<int>(row));
            std::string label(1, function_keys ? static_cast<char>(row == 9 ? '0' : '1' + row)
                                               : static_cast<char>('A' + row));
            screen_.write(label);
            screen_.write(kVerticalBar);
            screen_.write_raw(slot_text(slot));
            // The lists are drawn over each other, so the rest of a longer old entry has to go.
            screen_.clear_to_eol();
        }
    }

    void show_edit_help() {
        screen_.draw_box(kEditHelpBox);
        for (std::size_t line = 0; line < kEditHelp.size(); ++line) {
            screen_.move_to(1, static_cast<int>(line) + 1);
            screen_.write(kEditHelp[line]);
        }
        // The help lines were placed relative to the box's interior; the joints lie on its edges
        // and the edit row outside it, so both need the full window.
        screen_.full_window();
        for (const PlacedText& joint : kEditHelpJoints)
            write_at(screen_, joint);
        screen_.move_to(1, kEditRow);
    }

    // Asks for a slot with one key; Left and Right show the other list meanwhile.
    // Nothing when the answer is Esc.
    std::optional<StoredSlot> ask_slot(int col, std::string_view question) {
        screen_.move_to(col, kQuestionRow);
        screen_.write(question);
        screen_.clear_to_eol();
        for (;;) {
            const Key key = state_.keyboard.wait();
            if (key.is(ascii::kEsc)) return std::nullopt;
            if (key.is_ext(scan::kLeft) || key.is_ext(scan::kRight)) {
                list_ = list_ == StoredSlot::List::history ? StoredSlot::List::function_keys
                                                           : StoredSlot::List::history;
                show_list();
                // Drawing the list moved the cursor; this puts it back behind the question, at
                // column 1 + 15 = 16 for the first one. Keys that name no slot are passed over and
                // the wait goes on.
                screen_.move_to(col + static_cast<int>(question.size()), kQuestionRow);
                continue;
            }
            if (std::optional<StoredSlot> slot = stored_slot_for_key(key)) return slot;
        }
    }

    // Returns a copy cut to the command width and without trailing blanks, fit for both the list
    // and the editor. The index is not checked here; keys yield 0 to 9.
    std::string slot_text(StoredSlot slot) const {
        const std::string& text = slot.list == StoredSlot::List::function_keys
                                      ? state_.settings.function_keys[slot.index]
                                      : state_.history.entries[slot.index];
        return std::string(trim_right(
            std::string_view(text).substr(0, std::min(text.size(), Settings::kCommandWidth))));
    }

    // Overwrites the slot in place; the other history entries do not shift.
    void store(StoredSlot slot, const std::string& line) {
        std::string& target = slot.list == StoredSlot::List::function_keys
                                  ? state_.settings.function_keys[slot.index]
                                  : state_.history.entries[slot.index];
        target = trim_right(line);
    }

    void put_back_screen() {
        screen_.restore(1);
        // Slot 1 has been used up, so the next call must save the screen afresh.
        state_.loop.function_key_window_shown = false;
    }

    LoopStep leave() {
        put_back_screen();
        state_.loop.prompt_line_pending = true;
        return LoopStep::read_next_line;
    }

    ProgramState& state_;
    Screen& screen_;
    StoredSlot::List list_ = StoredSlot::List::history;
};

}  // namespace

std::optional<StoredSlot> stored_slot_for_key(Key key) {
    // Comes first because an extended key is told by its scan code, which could equal the code of
    // a digit or letter.
    if (key.extended) return std::nullopt;
    if (key.code >= '0' && key.code <= '9') {
        // 0 comes after 9 as the tenth key: '1' gives index 0, '7' gives 6 and '0' gives 9.
        const std::size_t slot = key.code == '0' ? 9 : static_cast<std::size_t>(key.code - '1');
        return StoredSlot{StoredSlot::List::function_keys, slot};
    }
    // Folds only a to z, so 'c' becomes 'C' and gives history index 'J' - 'C' = 7, the third row
    // of the list.
    const int upper = key.code >= 'a' && key.code <= 'z' ? key.code - ('a' - 'A') : key.code;
    if (upper >= 'A' && upper <= 'J') {
        // A is the oldest history entry (the tenth), J the newest.
        return StoredSlot{StoredSlot::List::history, static_cast<std::size_t>('J' - upper)};
    }
    return std::nullopt;
}

LoopStep show_stored_commands(ProgramState& state) {
    return StoredCommandsScreen(state).run();
}

// A command returns nothing, so the step to resume at travels through the loop state.
void run_stored_commands(ProgramState& state, ExecutionContext&) {
    state.loop.resume = show_stored_commands(state);
}

}  // namespace tuvo
