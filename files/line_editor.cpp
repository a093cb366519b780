// The line editor: a key loop over a 77-character line that keeps the line on
// the screen in step with every key. The keys are looked up in tables (function
// keys, the keys of an empty line, the ending keys, the editing keys) before a
// key counts as a typed character. While no key comes, the clock on the top row
// is brought up to date.
#include "files/line_editor.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "command/vocabulary/messages.h"
#include "command/vocabulary/prompt.h"
#include "files/directory_keys.h"
#include "files/function_key_window.h"
#include "files/top_row.h"
#include "platform/text.h"
#include "screen/keys.h"

namespace tuvo {
namespace {

constexpr std::size_t kWidth = MainLoopState::kLineCapacity;
// How long one idle poll waits: the clock follows the time to the second.
constexpr int kIdlePollMs = 200;

constexpr std::string_view kInsertIndicator = " Insert ";
constexpr std::string_view kInsertBlank = "        ";

using Mode = LineMode;

// Configuration changes only the settings: what they no longer show goes at the
// next idle poll, and the clock follows the time of day.
void follow_settings(ProgramState& state) {
    if (!state.settings.menu_window) remove_function_key_window(state);
    if (!state.settings.clock) erase_clock(state);
    if (!state.settings.date) erase_date(state);
    update_clock(state);
}

// What the key loop does after a key.
enum class Next { keep_going, restart_empty, restart, finish };

class LineEditor;
using Handler = Next (LineEditor::*)();

struct KeyAction {
    Key key;
    Handler handler;
};

class LineEditor {
  public:
    LineEditor(ProgramState& state, Mode mode, std::string& line, bool prompt_line_shown)
        : state_(state),
          screen_(state.screen),
          mode_(mode),
          out_(line),
          line_(padded(line, kWidth)),
          prompt_line_shown_(prompt_line_shown) {}

    ReadOutcome read() {
        if (mode_ == Mode::prompt) start_empty();
        begin_line();
        for (;;) {
            follow_settings(state_);
            std::optional<Key> key = state_.keyboard.wait_for(kIdlePollMs);
            if (!key) continue;
            switch (handle(*key)) {
                case Next::keep_going:
                    break;
                case Next::restart_empty:
                    start_empty();
                    begin_line();
                    break;
                case Next::restart:
                    begin_line();
                    break;
                case Next::finish:
                    return outcome_;
            }
        }
    }

    bool prompt_line_shown() const { return prompt_line_shown_; }

    // Editing keys, both modes.
    Next left();
    Next right();
    Next home();
    Next end();
    Next backspace();
    Next del();
    Next erase_to_end();
    Next erase_from_start();
    Next erase_line();
    Next toggle_insert();
    // Ending keys.
    Next enter();
    Next escape();
    Next abandon();
    Next tab();
    // Keys of an empty prompt line.
    Next pick_here();
    Next pick_beside();
    Next no_more_directories();
    Next recall();
    Next menus();
    Next end_program();
    Next nothing() { return Next::keep_going; }

  private:
    // Step 1 of a prompt read: an empty line that will be recorded.
    void start_empty() {
        state_.loop.history_mark = HistoryMark::record;
        line_.assign(kWidth, ' ');
    }

    // Steps 2 to 5: the prompt and the line shown, the cursor at position 1.
    void begin_line() {
        outcome_ = ReadOutcome::nothing;
        prompt_ = current_prompt_text(state_);
        set_insert(false);
        cursor_ = 1;
        end_state_ = false;
        locked_ = mode_ == Mode::prompt && state_.settings.lock;
        if (locked_) return;
        const bool two_line = state_.loop.two_line_prompt;
        if (two_line && mode_ == Mode::prompt && !prompt_line_shown_) show_prompt_line();
        state_.loop.prompt_line_pending = false;
        screen_.carriage_return();
        if (!two_line) screen_.write(prompt_);
        screen_.write_raw(trim_right(line_));
        screen_.clear_to_eol();
        screen_.carriage_return();
        if (!two_line) screen_.write(prompt_);
        base_col_ = screen_.col();
        row_ = screen_.row();
    }

    // The prompt text on a row of its own above the line; under the function-key
    // window it takes the row above the last, so that nothing scrolls.
    void show_prompt_line() {
        if (state_.loop.function_key_window_shown) {
            screen_.move_to(1, screen_.window_height() - 1);
            screen_.write(prompt_);
            screen_.clear_to_eol();
            screen_.move_to(1, screen_.window_height());
        } else {
            screen_.carriage_return();
            screen_.write(prompt_);
            screen_.clear_to_eol();
            screen_.newline();
        }
        prompt_line_shown_ = true;
    }

    Next handle(Key key);
    Next picked(const PickedSubdirectory& choice, std::string_view prefix, bool window_shown);
    Next function_key(Key key);
    Next run_at_once(std::string_view command);
    Next type(std::uint8_t character);
    // A typed character the line does not take: the bell sounds, the line stays.
    Next refuse();
    Next finish(ReadOutcome outcome);

    bool at_empty_start() const {
        return cursor_ == 1 && !end_state_ && line_.find_first_not_of(' ') == std::string::npos;
    }

    // The screen column of a position of the line (78 is just past the end).
    int column_of(std::size_t position) const {
        return std::min(base_col_ + static_cast<int>(position) - 1, Screen::kColumns);
    }
    void place_cursor() { screen_.move_to(column_of(end_state_ ? kWidth + 1 : cursor_), row_); }

    // The cursor one to the right, or the end state after the last position.
    void advance() {
        if (cursor_ == kWidth) {
            end_state_ = true;
        } else {
            ++cursor_;
        }
        place_cursor();
    }

    // Shows the line again from a position to its last position.
    void redraw_from(std::size_t position) {
        screen_.move_to(column_of(position), row_);
        screen_.write_raw(std::string_view(line_).substr(position - 1));
        place_cursor();
    }

    void delete_at_cursor() {
        line_.erase(cursor_ - 1, 1);
        line_.push_back(' ');
        place_cursor();
        screen_.delete_char();
        place_cursor();
    }

    void set_insert(bool on) {
        if (insert_ == on) return;
        insert_ = on;
        TopRowDrawing drawing(screen_);
        const Settings& settings = state_.settings;
        if (on) {
            if (mode_ == Mode::prompt && row_ != 1) {
                screen_.move_to(1, 1);
                screen_.clear_to_eol();
                state_.loop.last_shown_time.clear();
                state_.loop.date_shown = false;
            }
            screen_.set_colour(settings.menu_fg, settings.menu_bg);
            screen_.set_reverse(true);
            screen_.move_to(1, 1);
            screen_.write(kInsertIndicator);
        } else {
            screen_.set_colour(settings.normal_fg, settings.normal_bg);
            screen_.move_to(1, 1);
            screen_.write(kInsertBlank);
        }
    }

    static std::span<const KeyAction> editing_keys();
    static std::span<const KeyAction> ending_keys();
    static std::span<const KeyAction> empty_line_keys();

    ProgramState& state_;
    Screen& screen_;
    Mode mode_;
    std::string& out_;
    std::string line_;  // always kWidth characters, blank-padded
    std::size_t cursor_ = 1;
    bool end_state_ = false;
    bool insert_ = false;
    bool locked_ = false;
    bool prompt_line_shown_;
    std::string prompt_;
    int base_col_ = 1;  // the screen column of position 1
    int row_ = 1;
    ReadOutcome outcome_ = ReadOutcome::nothing;
};

std::span<const KeyAction> LineEditor::editing_keys() {
    static constexpr std::array<KeyAction, 10> kKeys{{
        {Key::ext(scan::kLeft), &LineEditor::left},
        {Key::ext(scan::kRight), &LineEditor::right},
        {Key::ext(scan::kHome), &LineEditor::home},
        {Key::ext(scan::kEnd), &LineEditor::end},
        {Key::character(ascii::kBackspace), &LineEditor::backspace},
        {Key::ext(scan::kDel), &LineEditor::del},
        {Key::ext(scan::kCtrlEnd), &LineEditor::erase_to_end},
        {Key::ext(scan::kCtrlHome), &LineEditor::erase_from_start},
        {Key::character(ascii::kCtrlX), &LineEditor::erase_line},
        {Key::ext(scan::kIns), &LineEditor::toggle_insert},
    }};
    return kKeys;
}

std::span<const KeyAction> LineEditor::ending_keys() {
    static constexpr std::array<KeyAction, 4> kKeys{{
        {Key::character(ascii::kEnter), &LineEditor::enter},
        {Key::character(ascii::kEsc), &LineEditor::escape},
        {Key::character(ascii::kCtrlC), &LineEditor::abandon},
        {Key::character(ascii::kTab), &LineEditor::tab},
    }};
    return kKeys;
}

std::span<const KeyAction> LineEditor::empty_line_keys() {
    static constexpr std::array<KeyAction, 10> kKeys{{
        {Key::ext(scan::kPgDn), &LineEditor::pick_here},
        {Key::ext(scan::kDown), &LineEditor::pick_beside},
        {Key::ext(scan::kEnd), &LineEditor::recall},
        {Key::ext(scan::kLeft), &LineEditor::menus},
        {Key::ext(scan::kRight), &LineEditor::menus},
        {Key::ext(scan::kAltF10), &LineEditor::end_program},
        {Key::ext(scan::kIns), &LineEditor::toggle_insert},
        {Key::ext(scan::kDel), &LineEditor::nothing},
        {Key::ext(scan::kCtrlEnd), &LineEditor::nothing},
        {Key::ext(scan::kCtrlHome), &LineEditor::nothing},
    }};
    return kKeys;
}

Handler find_handler(std::span<const KeyAction> actions, Key key) {
    for (const KeyAction& action : actions) {
        if (action.key == key) return action.handler;
    }
    return nullptr;
}

bool is_function_key(Key key) {
    return key.extended && key.code >= scan::kF1 && key.code <= scan::kF10;
}

Next LineEditor::handle(Key key) {
    const bool prompt = mode_ == Mode::prompt;
    if (prompt && key.is(ascii::kCtrlBackspace)) {
        state_.settings.lock = false;
        return Next::restart_empty;
    }
    if (locked_) return is_function_key(key) ? function_key(key) : Next::keep_going;
    if (prompt && cursor_ == 1 && !end_state_ && is_function_key(key)) return function_key(key);
    if (prompt && at_empty_start()) {
        for (const DirectoryKey& directory_key : directory_keys()) {
            if (directory_key.key == key) return run_at_once(directory_key.command);
        }
        if (Handler handler = find_handler(empty_line_keys(), key)) return (this->*handler)();
    }
    if (Handler handler = find_handler(ending_keys(), key)) return (this->*handler)();
    if (Handler handler = find_handler(editing_keys(), key)) return (this->*handler)();
    if (key.is_ext(scan::kForeignCharacter)) return refuse();
    if (key.extended || key.code < 32 || key.code == ascii::kCtrlBackspace) return Next::keep_going;
    return type(key.code);
}

Next LineEditor::refuse() {
    screen_.bell();
    return Next::keep_going;
}

Next LineEditor::type(std::uint8_t character) {
    // A full line takes no more: the bell says so, as for a character the line cannot hold.
    if (end_state_) return refuse();
    if (insert_) {
        // The rest of the line moves one to the right; its last character is lost.
        line_.insert(cursor_ - 1, 1, static_cast<char>(character));
        line_.resize(kWidth);
        redraw_from(cursor_);
    } else {
        line_[cursor_ - 1] = static_cast<char>(character);
        place_cursor();
        screen_.write_raw(std::string(1, static_cast<char>(character)));
    }
    advance();
    return Next::keep_going;
}

Next LineEditor::function_key(Key key) {
    const std::size_t slot = key.code - scan::kF1;
    std::string command(trim_right(padded(state_.settings.function_keys[slot], kWidth)));
    if (command.empty()) {
        line_.assign(kWidth, ' ');
        cursor_ = 1;
        end_state_ = false;
        if (!locked_) {
            place_cursor();
            screen_.clear_to_eol();
        }
        return Next::keep_going;
    }
    return run_at_once(command);
}

Next LineEditor::run_at_once(std::string_view command) {
    set_insert(false);
    erase_date(state_);
    erase_clock(state_);
    show_line_run_at_once(state_, command, prompt_line_shown_ && !locked_);
    out_ = std::string(command);
    outcome_ = ReadOutcome::run_directly;
    return Next::finish;
}

Next LineEditor::finish(ReadOutcome outcome) {
    set_insert(false);
    out_ = trim_right(line_);
    erase_date(state_);
    erase_clock(state_);
    outcome_ = outcome;
    return Next::finish;
}

Next LineEditor::left() {
    if (end_state_) {
        end_state_ = false;
    } else if (cursor_ > 1) {
        --cursor_;
    }
    place_cursor();
    return Next::keep_going;
}

Next LineEditor::right() {
    if (end_state_) return Next::keep_going;
    place_cursor();
    screen_.write_raw(std::string(1, line_[cursor_ - 1]));
    advance();
    return Next::keep_going;
}

Next LineEditor::home() {
    cursor_ = 1;
    end_state_ = false;
    redraw_from(1);
    return Next::keep_going;
}

Next LineEditor::end() {
    const std::size_t last = line_.find_last_not_of(' ');
    const std::size_t after = last == std::string::npos ? 1 : last + 2;
    end_state_ = after > kWidth;
    cursor_ = std::min(after, kWidth);
    place_cursor();
    return Next::keep_going;
}

Next LineEditor::backspace() {
    if (!end_state_) {
        if (cursor_ == 1) return Next::keep_going;
        --cursor_;
    }
    end_state_ = false;
    delete_at_cursor();
    return Next::keep_going;
}

Next LineEditor::del() {
    if (!end_state_) delete_at_cursor();
    return Next::keep_going;
}

Next LineEditor::erase_to_end() {
    if (end_state_) return Next::keep_going;
    std::fill(line_.begin() + static_cast<std::ptrdiff_t>(cursor_ - 1), line_.end(), ' ');
    place_cursor();
    screen_.clear_to_eol();
    return Next::keep_going;
}

Next LineEditor::erase_from_start() {
    line_ = padded(std::string_view(line_).substr(cursor_), kWidth);
    cursor_ = 1;
    end_state_ = false;
    redraw_from(1);
    return Next::keep_going;
}

Next LineEditor::erase_line() {
    line_.assign(kWidth, ' ');
    cursor_ = 1;
    end_state_ = false;
    place_cursor();
    screen_.clear_to_eol();
    return Next::keep_going;
}

Next LineEditor::toggle_insert() {
    set_insert(!insert_);
    place_cursor();
    return Next::keep_going;
}

Next LineEditor::enter() {
    if (mode_ == Mode::prompt && !state_.loop.function_key_window_shown) screen_.newline();
    return finish(ReadOutcome::run);
}

Next LineEditor::escape() {
    if (mode_ == Mode::prompt && !at_empty_start()) return Next::keep_going;
    return finish(ReadOutcome::stored_commands);
}

Next LineEditor::abandon() {
    return finish(ReadOutcome::nothing);
}

Next LineEditor::tab() {
    if (mode_ == Mode::prompt) return Next::keep_going;
    return finish(ReadOutcome::menus);
}

// PgDn: a subdirectory of the current directory becomes current.
Next LineEditor::pick_here() {
    const bool window_shown = state_.loop.function_key_window_shown;
    return picked(pick_subdirectory_here(state_), "", window_shown);
}

// Down: a directory beside the current one (a subdirectory of its parent) becomes current.
Next LineEditor::pick_beside() {
    const bool window_shown = state_.loop.function_key_window_shown;
    const std::optional<PickedSubdirectory> choice = pick_subdirectory_beside(state_);
    if (!choice) return no_more_directories();
    return picked(*choice, "..\\", window_shown);
}

Next LineEditor::picked(const PickedSubdirectory& choice, std::string_view prefix,
                        bool window_shown) {
    switch (choice.end) {
        case PickedSubdirectory::End::none:
            return no_more_directories();
        case PickedSubdirectory::End::left:
            // The function-key window went with the screen put back; the prompt draws it again.
            if (window_shown) state_.loop.function_key_window_shown = false;
            return finish(ReadOutcome::nothing);
        case PickedSubdirectory::End::picked:
            break;
    }
    return run_at_once(std::string(prefix) + choice.name + "/CD");
}

Next LineEditor::no_more_directories() {
    screen_.carriage_return();
    screen_.write(message_line(Message{MessageId::no_more_directories, ""}));
    screen_.clear_to_eol();
    screen_.newline();
    prompt_line_shown_ = false;
    return Next::restart;
}

Next LineEditor::recall() {
    line_ = padded(state_.history.entries[0], kWidth);
    state_.loop.history_mark = HistoryMark::replace_newest;
    redraw_from(1);
    return end();
}

Next LineEditor::menus() {
    return finish(ReadOutcome::menus);
}

Next LineEditor::end_program() {
    return finish(ReadOutcome::end_program);
}

}  // namespace

// Shows a line that is run at once: on its own row after the prompt text, or,
// with the two-line prompt, under the prompt line.
void show_line_run_at_once(ProgramState& state, std::string_view line, bool prompt_line_above) {
    Screen& screen = state.screen;
    if (state.loop.function_key_window_shown) {
        remove_function_key_window(state);
        screen.move_to(1, screen.window_height());
        prompt_line_above = false;
    }
    screen.carriage_return();
    if (!state.loop.two_line_prompt || !prompt_line_above) {
        screen.write(current_prompt_text(state));
        if (state.loop.two_line_prompt) {
            screen.clear_to_eol();
            screen.newline();
        }
    }
    screen.write_raw(line);
    screen.clear_to_eol();
    screen.newline();
}

ReadOutcome read_line(ProgramState& state, LineMode mode, std::string& line,
                      bool& prompt_line_shown) {
    LineEditor editor(state, mode, line, prompt_line_shown);
    const ReadOutcome outcome = editor.read();
    prompt_line_shown = editor.prompt_line_shown();
    return outcome;
}

}  // namespace tuvo
