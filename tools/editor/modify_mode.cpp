// The editor's modify mode: bytes typed over the block as characters or as
// hexadecimal digits, and the keys that move the cursor, repeat or fill bytes,
// move the block and cut the file. The keys are a table.
#include "tools/editor/editor_session.h"

#include <algorithm>

#include "command/vocabulary/messages.h"
#include "platform/text.h"

namespace tuvo {
namespace {

using Step = EditorSession::Step;

bool is_hex_digit(std::uint8_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

std::uint8_t hex_value(std::uint8_t c) {
    if (c <= '9') return static_cast<std::uint8_t>(c - '0');
    return static_cast<std::uint8_t>((c | 0x20) - 'a' + 10);
}

}  // namespace

const std::array<EditorSession::ModifyKey, 12> EditorSession::kModifyKeys = {{
    {Key::ext(scan::kRight), &EditorSession::cursor_right},
    {Key::ext(scan::kLeft), &EditorSession::cursor_left},
    {Key::ext(scan::kDown), &EditorSession::cursor_down},
    {Key::ext(scan::kUp), &EditorSession::cursor_up},
    {Key::ext(scan::kHome), &EditorSession::cursor_home},
    {Key::ext(scan::kCtrlRight), &EditorSession::repeat_byte},
    {Key::ext(scan::kCtrlEnd), &EditorSession::fill_rest},
    {Key::ext(scan::kCtrlHome), &EditorSession::reposition},
    {Key::character(ascii::kCtrlZ), &EditorSession::truncate},
    {Key::character(ascii::kTab), &EditorSession::switch_mode},
    {Key::ext(scan::kF10), &EditorSession::modify_summary},
    {Key::character(ascii::kEsc), &EditorSession::leave_modify},
}};

Step EditorSession::modify(char mode, int cursor) {
    mode_letter_ = mode;
    view_.show_command_letter(current_, mode_letter_);
    FileSlot& current = slot();
    current.cursor = cursor;
    int highlighted = -1;
    for (;;) {
        if (highlighted >= 0 && highlighted != current.cursor)
            view_.show_byte(current.block, highlighted, filter_, false);
        highlighted = current.cursor;
        view_.show_byte(current.block, highlighted, filter_, true);
        if (mode_letter_ == 'H') {
            view_.move_to_hex(current.cursor);
        } else {
            view_.move_to_character(current.cursor);
        }
        const Key key = keyboard_.wait();
        const auto found =
            std::find_if(kModifyKeys.begin(), kModifyKeys.end(),
                         [&](const ModifyKey& modify_key) { return modify_key.key == key; });
        if (found != kModifyKeys.end()) {
            if (const std::optional<Step> step = (this->*found->run)()) {
                view_.show_byte(current.block, highlighted, filter_, false);
                return *step;
            }
            continue;
        }
        if (key.extended || key.code < 0x20) continue;
        if (mode_letter_ == 'A') {
            store(key.code);
        } else if (key.is('@')) {
            ascii_table();
        } else if (is_hex_digit(key.code)) {
            store_hex(key.code);
        }
    }
}

void EditorSession::store(std::uint8_t byte) {
    FileSlot& current = slot();
    current.block[static_cast<std::size_t>(current.cursor)] = byte;
    view_.show_byte(current.block, current.cursor, filter_, false);
    current.cursor = (current.cursor + 1) % kBlock;
}

void EditorSession::store_hex(std::uint8_t first) {
    view_.move_to_hex(slot().cursor);
    screen_.set_reverse(true);
    const char shown = static_cast<char>(upper(first));
    screen_.write(std::string_view(&shown, 1));
    screen_.set_reverse(false);
    Key second;
    do {
        second = keyboard_.wait();
    } while (second.extended || !is_hex_digit(second.code));
    store(static_cast<std::uint8_t>(hex_value(first) * 16 + hex_value(second.code)));
}

std::optional<Step> EditorSession::cursor_by(int delta) {
    slot().cursor = ((slot().cursor + delta) % kBlock + kBlock) % kBlock;
    return std::nullopt;
}

std::optional<Step> EditorSession::cursor_home() {
    slot().cursor = 0;
    return std::nullopt;
}

std::optional<Step> EditorSession::repeat_byte() {
    FileSlot& current = slot();
    if (current.cursor == 0) return std::nullopt;
    store(current.block[static_cast<std::size_t>(current.cursor - 1)]);
    return std::nullopt;
}

std::optional<Step> EditorSession::fill_rest() {
    FileSlot& current = slot();
    if (current.cursor == 0) return std::nullopt;
    const auto at = static_cast<std::size_t>(current.cursor);
    std::fill(current.block.begin() + static_cast<std::ptrdiff_t>(at), current.block.end(),
              current.block[at - 1]);
    view_.show_block(current.block, filter_);
    return std::nullopt;
}

std::optional<Step> EditorSession::reposition() {
    FileSlot& current = slot();
    current.position += static_cast<std::uint64_t>(current.cursor);
    read_and_show();
    return Step::command_prompt;
}

std::optional<Step> EditorSession::truncate() {
    FileSlot& current = slot();
    if (current.read_only()) {
        view_.show_message(message_line(Message{MessageId::read_only_file, ""}));
        return std::nullopt;
    }
    view_.show_message("Are you sure? ");
    const Key answer = read_raw_key(screen_, keyboard_);
    if (!answer.is('Y') && !answer.is('y')) {
        view_.clear_message();
        return std::nullopt;
    }
    if (!write_block()) return Step::command_prompt;
    if (current.truncate_at_cursor() != platform::DosStatus::ok) {
        view_.show_message(message_line(Message{MessageId::write_error, ""}));
        return Step::command_prompt;
    }
    current.reopen();
    read_and_show();
    return Step::command_prompt;
}

std::optional<Step> EditorSession::switch_mode() {
    mode_letter_ = mode_letter_ == 'A' ? 'H' : 'A';
    view_.show_command_letter(current_, mode_letter_);
    return std::nullopt;
}

std::optional<Step> EditorSession::modify_summary() {
    view_.show_key_summary(keyboard_, KeySummary::modify_mode, state_.settings.menu_fg,
                           state_.settings.menu_bg);
    return std::nullopt;
}

}  // namespace tuvo
