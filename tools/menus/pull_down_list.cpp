// The pull-down list: the frame and its entries are drawn once; the highlight
// and the marks are shown by recolouring rows in place (the fill character 0
// leaves the text as it is), so a key never redraws the list.
#include "tools/menus/pull_down_list.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/text.h"
#include "screen/keys.h"
#include "tools/menus/menu_screen.h"

namespace tuvo {
namespace {

// One showing of a list, from drawing to leaving. It keeps a reference to the list, which must
// outlive it, and it needs at least one entry, because the clamp and the wrap-around both depend
// on count_ being above zero.
class ListSession {
  public:
    ListSession(ProgramState& state, const PullDownList& list, int highlight)
        : state_(state),
          screen_(state.screen),
          list_(list),
          count_(static_cast<int>(list.entries.size())),
          marks_(list.entries.size(), ' ') {
        // A start beyond either end is pulled to the nearest entry, so a highlight remembered from
        // a longer list still works.
        position_ =
            list.mode == ListMode::multiple_choice ? 0 : std::clamp(highlight, 0, count_ - 1);
    }

    // The highlight is painted at the top of each pass. The key handlers therefore only take the
    // colour off the old row and change position_; the next pass lights the new row.
    ListResult run() {
        draw();
        ListResult result;
        for (;;) {
            show_highlight();
            const Key key = state_.keyboard.wait();
            if (const std::optional<ListCode> code = act_on(key)) {
                result.code = *code;
                break;
            }
        }
        if (result.code == ListCode::chosen) {
            // With base 12 and the third entry highlighted (position_ 2) the number is 15.
            result.number = list_.base + position_ + 1;
            // Outside multiple choice no mark is ever set, so the letters stay empty.
            for (char mark : marks_) {
                if (mark != ' ') result.letters.push_back(mark);
            }
        }
        leave();
        return result;
    }

    int position() const { return position_; }

  private:
    bool multiple() const { return list_.mode == ListMode::multiple_choice; }

    // The newline comes before each label, so the first entry stands on row 2 of the interior and
    // row 1 stays blank.
    void draw() {
        screen_.set_tracking(false);
        screen_.draw_box(list_.frame);
        for (const MenuEntry& entry : list_.entries) {
            screen_.newline();
            screen_.write(" ");
            screen_.write(trim_right(entry.label));
        }
        // Taken while the box's interior is still the window; its origin locates the top edge for
        // the title, and its width is reused for the window of the entries.
        const WindowState interior = screen_.state();
        if (!list_.title.empty()) {
            FullScreenDrawing drawing(screen_);
            screen_.move_to(interior.origin_col, interior.origin_row - 1);
            screen_.set_reverse(true);
            screen_.write_raw(list_.title);
        }
        show_keys();
        // The entries' rows become the window: row i of it is entry i.
        screen_.move_to(1, 2);
        screen_.open_window(interior.width, count_);
        // Set after the drawing is done: from here on clear_to_eol in paint changes a row's colour
        // and keeps its label.
        screen_.set_fill_char(0);
    }

    // A bar pull-down leaves the bottom row alone. The longest legend, that of multiple choice,
    // takes 76 characters, so there is little room for another key on a row of 80.
    void show_keys() {
        if (list_.mode == ListMode::bar) return;
        std::vector<LegendKey> keys;
        if (count_ > 1) keys.push_back({"\x18\x19", " Move    "});
        if (multiple()) {
            keys.push_back({"Ins", " Select    "});
        } else {
            keys.push_back({"Ins", "/"});
            keys.push_back({kEnterSymbol, " Select    "});
        }
        if (multiple()) {
            keys.push_back({"Del", " Deselect    "});
            keys.push_back({kEnterSymbol, " Done    "});
        }
        keys.push_back({"F10", " Help    "});
        keys.push_back({"Esc", " Restart"});
        show_legend(screen_, keys);
    }

    // Gives a row its colour: reverse when marked or chosen, bright under the highlight.
    void paint(int position, bool highlighted) {
        screen_.move_to(1, position + 1);
        // chosen_ is -1 until choose() runs, so before that only marks turn a row reverse.
        screen_.set_reverse(marks_[static_cast<std::size_t>(position)] != ' ' ||
                            position == chosen_);
        screen_.set_bright(highlighted);
        screen_.clear_to_eol();
        screen_.set_reverse(false);
        screen_.set_bright(false);
        screen_.move_to(1, position + 1);
    }

    void show_highlight() { paint(position_, true); }

    // A missing letter becomes '?', which still counts as a mark. A blank must not be used as a
    // letter, since it stands for an unmarked entry.
    char letter_of(int position) const {
        const auto index = static_cast<std::size_t>(position);
        return index < list_.letters.size() ? list_.letters[index] : '?';
    }

    void move_to_entry(int position) {
        // The old row is repainted before position_ changes, which also makes a mark just set or
        // removed visible.
        paint(position_, false);
        // Wraps at both ends. With 12 entries, -1 becomes (-1 + 12) % 12 = 11 and 12 becomes 0;
        // the added count is needed because % keeps the minus sign.
        position_ = (position % count_ + count_) % count_;
    }

    // The next entry after the highlighted one whose label starts with the character.
    void search(std::uint8_t character) {
        // Only the typed character is raised to upper case, so a label that starts with a small
        // letter would not be found.
        const std::uint8_t wanted = upper(character);
        // Starting one step on lets a repeated key go through the matches: in " File " D goes from
        // Copy to Display, then Delete, Destroy and back to Display. The last step tries the
        // highlighted entry itself.
        for (int step = 1; step <= count_; ++step) {
            const int candidate = (position_ + step) % count_;
            const std::string_view label = list_.entries[static_cast<std::size_t>(candidate)].label;
            if (!label.empty() && static_cast<std::uint8_t>(label.front()) == wanted) {
                move_to_entry(candidate);
                return;
            }
        }
    }

    // Returns a code when the key ends the list and nothing when the loop should go on.
    std::optional<ListCode> act_on(Key key) {
        if (key.is(ascii::kEsc)) return ListCode::escape;
        if (key.is(ascii::kEnter)) {
            // Enter chooses as Ins does, for keyboards without an Insert key; in
            // multiple choice it ends the marking.
            if (!multiple()) return choose();
            // Enter with no marks has its own code, so the caller can tell it from Esc.
            const bool none =
                std::all_of(marks_.begin(), marks_.end(), [](char mark) { return mark == ' '; });
            return none ? ListCode::nothing_marked : ListCode::chosen;
        }
        if (!key.extended) {
            // Control characters are ignored; a blank or any other character from 0x20 up is
            // searched for.
            if (key.code >= 0x20 && key.code != ascii::kCtrlBackspace) search(key.code);
            return std::nullopt;
        }
        switch (key.code) {
            case scan::kUp:
                move_to_entry(position_ - 1);
                break;
            case scan::kDown:
                move_to_entry(position_ + 1);
                break;
            case scan::kIns:
                if (!multiple()) return choose();
                // The mark is stored before the move, whose repaint shows it. Moving on lets
                // repeated Ins mark successive entries, wrapping to the first after the last.
                marks_[static_cast<std::size_t>(position_)] = letter_of(position_);
                move_to_entry(position_ + 1);
                break;
            case scan::kDel:
                if (!multiple()) break;
                marks_[static_cast<std::size_t>(position_)] = ' ';
                move_to_entry(position_ + 1);
                break;
            case scan::kLeft:
                if (list_.mode == ListMode::bar) return ListCode::left;
                break;
            case scan::kRight:
                if (list_.mode == ListMode::bar) return ListCode::right;
                break;
            case scan::kF10:
                show_menu_help(state_, list_.entries[static_cast<std::size_t>(position_)].topic);
                // The legend is drawn again after help; the list itself is not.
                show_keys();
                break;
            default:
                break;
        }
        return std::nullopt;
    }

    // Recording the entry here makes the last paint in leave() show it in reverse.
    ListCode choose() {
        chosen_ = position_;
        return ListCode::chosen;
    }

    void leave() {
        // Must come first: with the blank fill, paint would erase the label, and in the full
        // window its row number would mean a row of the screen.
        paint(position_, false);
        screen_.set_fill_char(' ');
        screen_.full_window();
    }

    ProgramState& state_;
    Screen& screen_;
    const PullDownList& list_;
    int count_;
    std::string marks_;  // the letter of each marked entry, a blank for the others
    int position_ = 0;
    int chosen_ = -1;  // the entry chosen, shown in reverse while the forms are asked
};

}  // namespace

ListResult run_pull_down_list(ProgramState& state, const PullDownList& list, int& highlight) {
    // An empty list draws nothing, reports escape and leaves highlight as it was.
    if (list.entries.empty()) return {};
    ListSession session(state, list, highlight);
    const ListResult result = session.run();
    // Also done after Esc, Left or Right, so a menu opened again can start where the user left it.
    if (list.mode != ListMode::multiple_choice) highlight = session.position();
    return result;
}

}  // namespace tuvo
