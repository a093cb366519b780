// The commands of the editor's immediate keys: write the block, copy from file 2
// into file 1, print, math, the text and hex searches, the ASCII table, the
// filter, the other slot, closing the current file.
#include "tools/editor/editor_session.h"

#include <algorithm>
#include <span>

#include "command/viewer/display_print.h"
#include "command/vocabulary/messages.h"
#include "platform/text.h"
#include "tools/ascii_table.h"
#include "tools/editor/address.h"
#include "tools/editor/byte_search.h"
#include "tools/evaluator.h"

namespace tuvo {
namespace {

using Step = EditorSession::Step;

constexpr std::size_t kExpressionCapacity = 77;
constexpr std::size_t kTextSearchCapacity = 77;
// Room for nine bytes typed as two-digit groups with single blanks between them: 9 * 2 + 8 = 26.
constexpr std::size_t kHexSearchCapacity = 26;
// Longer than either search field, so a typed string is remembered whole.
constexpr std::size_t kRememberedText = 160;
// The state's copy buffer must hold at least this many bytes: copy lays a span of this length over
// it without a check.
constexpr std::size_t kCopyPiece = 16384;
constexpr int kBytesCol = 42;  // "Bytes:   " of the copy, on the prompt row
// The nine characters of "Bytes:   " from column 42 end just before this column; the two constants
// and the text change together.
constexpr int kBytesFieldCol = 51;

constexpr std::string_view kSearchFor = "Search for: ";

}  // namespace

Step EditorSession::write() {
    write_block();
    return Step::command_prompt;
}

// The read-only test comes first, so no write is tried on such a file. Either way the result is
// shown here, and the return value tells the caller whether the block reached the file.
bool EditorSession::write_block() {
    if (slot().read_only()) {
        view_.show_message(message_line(Message{MessageId::read_only_file, ""}));
        return false;
    }
    if (slot().write_block() != platform::DosStatus::ok) {
        view_.show_message(message_line(Message{MessageId::write_error, ""}));
        return false;
    }
    view_.show_message("Write OK");
    return true;
}

// Moves the highlight and the number, not the block on display: the caller follows with
// read_and_show. The old name has to be redrawn before current_ changes, while it still tells
// which slot that was.
void EditorSession::make_current(int slot_number) {
    if (slot_number == current_) return;
    view_.show_name(current_, slots_[current_].name(), false);
    current_ = slot_number;
    view_.show_name(current_, slots_[current_].name(), true);
}

// Copies from the position of file 2 to the position of file 1, so both must be set beforehand.
// File 2 becomes the current slot, and "%" in the count stands for its position.
Step EditorSession::copy() {
    FileSlot& first = slots_[kFirstSlot];
    FileSlot& second = slots_[kSecondSlot];
    if (!second.is_open()) {
        view_.show_message("No file 2 open");
        return Step::command_prompt;
    }
    if (first.read_only()) {
        view_.show_message(message_line(Message{MessageId::read_only_file, ""}));
        return Step::command_prompt;
    }
    make_current(kSecondSlot);
    view_.show_command_letter(current_, 'C');
    const std::optional<std::uint64_t> count = ask_count(second.position);
    if (!count) return Step::command_prompt;
    bool failed = false;
    const std::span<char> buffer(reinterpret_cast<char*>(state_.copy_buffer.data()), kCopyPiece);
    // A count of 40000 goes in pieces of 16384, 16384 and 7232 bytes. Both positions advance only
    // after a piece is written, so at the end they stand just behind the last byte copied.
    for (std::uint64_t left = *count; left > 0;) {
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, kCopyPiece));
        const platform::Result<std::size_t> got =
            second.file().read_at(second.position, buffer.first(piece));
        if (!got || *got == 0) break;
        if (first.write_at_position(buffer.first(*got)) != platform::DosStatus::ok) {
            failed = true;
            break;
        }
        first.position += *got;
        second.position += *got;
        left -= *got;
        // A short read means file 2 has ended; its bytes are already written, and the rest of the
        // count is dropped.
        if (*got < piece) break;
    }
    first.reopen();
    // File 2 is current, so read_and_show redraws only its address; that of file 1 needs its own
    // call.
    view_.show_address(kFirstSlot, first.position);
    read_and_show();
    if (failed) view_.show_message(message_line(Message{MessageId::write_error, ""}));
    return Step::command_prompt;
}

// Asks until the count is above 0, or gives nullopt on Esc. With file 2 at 4096, "5000-%" becomes
// 5000-4096, a count of 904 that copies up to offset 5000.
std::optional<std::uint64_t> EditorSession::ask_count(std::uint64_t second_position) {
    for (;;) {
        view_.show_prompt(kBytesCol, "Bytes:   ");
        const FieldResult entry = field_entry(screen_, keyboard_, kCommandCapacity, esc_trap());
        if (entry.end == FieldResult::End::trapped) return std::nullopt;
        view_.clear_message();
        const Result<std::uint64_t> count = evaluate_address(entry.text, second_position);
        if (!count.ok()) {
            view_.show_message(message_line(count.error()));
            continue;
        }
        if (count.value() == 0) continue;
        // The number worked out replaces the typed expression, so the screen shows the count in
        // use during the copy.
        view_.move_to(kBytesFieldCol, EditorScreen::kPromptRow);
        screen_.write_item(std::to_string(count.value()), kCommandCapacity);
        return count.value();
    }
}

// Prints the block held in memory, under the current filter, without reading the file again.
// Success needs both the write and the close; a missing printer or a failure in either falls
// through to the session's problem text.
Step EditorSession::print() {
    PrinterSession session(state_);
    platform::Printer* printer = session.printer();
    if (printer != nullptr) {
        const platform::DosStatus status =
            printer->write(printed_block(slot().name(), slot().position, slot().block, filter_));
        if (status != platform::DosStatus::ok) session.failed(status);
        if (status == platform::DosStatus::ok && session.close()) return Step::command_prompt;
    }
    view_.show_message(session.problem());
    return Step::command_prompt;
}

Step EditorSession::math() {
    view_.show_prompt(3, "Expression:  ");
    const FieldResult entry = field_entry(screen_, keyboard_, kExpressionCapacity, esc_trap());
    if (entry.end == FieldResult::End::trapped) return Step::command_prompt;
    const Result<std::string> result = evaluate_command(entry.text);
    view_.show_message(result.ok() ? result.value() : message_line(result.error()));
    return Step::command_prompt;
}

// Text and hex searches each remember their own last string, and an empty entry repeats it. Esc
// leaves without changing it.
Step EditorSession::search(SearchKind kind) {
    std::string& previous = kind == SearchKind::text ? last_text_ : last_hex_;
    const std::size_t capacity =
        kind == SearchKind::text ? kTextSearchCapacity : kHexSearchCapacity;
    for (;;) {
        view_.show_prompt(3, kSearchFor);
        screen_.write(trim_right(previous));
        // The remembered string is shown behind the prompt; writing the prompt again brings the
        // cursor back to that string's first character, where the entry starts.
        view_.move_to(3, EditorScreen::kPromptRow);
        screen_.write(kSearchFor);
        const FieldResult entry = field_entry(screen_, keyboard_, capacity, esc_trap());
        if (entry.end == FieldResult::End::trapped) return Step::command_prompt;
        const bool again = entry.text.empty();
        if (again && previous.empty()) continue;
        const std::string typed = again ? previous : entry.text;
        std::string pattern = typed;
        if (kind == SearchKind::hex) {
            // Converted before it is remembered, so an invalid string never replaces the last good
            // one. "41 5" gives the bytes 41h 05h; "3F" gives "?", which matches any byte here as
            // well.
            const Result<std::string> bytes = parse_hex_string(typed);
            if (!bytes.ok()) {
                view_.show_message(message_line(bytes.error()));
                continue;
            }
            pattern = bytes.value();
        }
        previous = typed.substr(0, kRememberedText);
        // Searching again starts with the block after the one on display.
        const std::uint64_t start = slot().position + (again ? kBlock : 0);
        return find(pattern, start, kind == SearchKind::text ? 'A' : 'H');
    }
}

Step EditorSession::find(std::string_view pattern, std::uint64_t start, char mode) {
    view_.show_message("Searching");
    // The search holds up the program until it ends, so "Searching" has to be sent to the screen
    // now.
    state_.backend->flush(screen_);
    const std::uint64_t size = slot().file().size_at_open();
    // The sizes are unsigned: a start beyond the end, as a repeated search in the last block
    // gives, must count as 0 bytes to do instead of wrapping round.
    ProgressLine::Piece progress(state_.progress, "Search", slot().name(),
                                 size > start ? size - start : 0);
    // Called only between blocks, so a break takes effect after the block being read, and a file
    // that fits in one block is searched to its end.
    FileSearch search([this, &progress, start](std::uint64_t reached) {
        progress.advance(reached - start);
        return !keyboard_.break_requested();
    });
    const FileSearchResult result = search.find(slot().file(), start, pattern);
    switch (result.end) {
        case FileSearchResult::End::found: {
            FileSlot& current = slot();
            // Blocks are counted from the start of the search, not from offset 0. With blocks of
            // 256, a start of 100 and a match at 700, 600 % 256 is 88: the block at 612 is shown
            // and modify mode opens on its byte 88. That byte number always lies within the block.
            current.position = result.offset - (result.offset - start) % kBlock;
            read_and_show();
            return modify(mode, static_cast<int>(result.offset - current.position));
        }
        case FileSearchResult::End::not_found:
            view_.show_message(message_line(Message{MessageId::string_not_found, ""}));
            break;
        case FileSearchResult::End::cancelled:
            view_.clear_message();
            break;
        case FileSearchResult::End::read_failed:
            view_.show_message(
                message_line(Message{MessageId::file_in_use_or_not_found, slot().name()}));
            break;
    }
    return Step::command_prompt;
}

Step EditorSession::ascii_table() {
    show_ascii_table(state_);
    return Step::command_prompt;
}

// Redraws the block in memory instead of reading it again, so changes not yet written survive.
Step EditorSession::toggle_filter() {
    filter_ = !filter_;
    view_.show_block(slot().block, filter_);
    return Step::command_prompt;
}

// The switch is made even if the other slot is empty, and a name is then asked for. Each slot
// keeps its own position, so an open file comes back where it was left.
Step EditorSession::other_slot() {
    make_current(current_ == kFirstSlot ? kSecondSlot : kFirstSlot);
    if (!slot().is_open()) return Step::ask_name;
    read_and_show();
    return Step::command_prompt;
}

// The block is not written first: changes the user hasn't written are dropped. The slot stays
// current while the next name is asked for.
Step EditorSession::close_current() {
    slot().close();
    view_.clear_block();
    view_.clear_slot_fields(current_);
    return Step::ask_name;
}

}  // namespace tuvo
