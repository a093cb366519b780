// The editor's Command prompt: a typed address, or a key that acts at once (an
// immediate key of a command, a move, F10 for the key summary). The immediate
// keys and the moves are tables.
#include "tools/editor/editor_session.h"

#include <algorithm>

#include "command/vocabulary/messages.h"
#include "tools/editor/address.h"

namespace tuvo {
namespace {

using Step = EditorSession::Step;

}  // namespace

// Letters stand here in upper case only: command_traps adds the lower-case form and command_prompt
// folds a typed letter before it searches, so an entry such as 'w' would be trapped but never
// found. Each handler returns the step that EditorSession::run takes next.
const std::array<EditorSession::ImmediateKey, 12> EditorSession::kImmediateKeys = {{
    {'W', &EditorSession::write},
    {'C', &EditorSession::copy},
    {'A', &EditorSession::modify_ascii},
    {'H', &EditorSession::modify_hex},
    {'P', &EditorSession::print},
    {'M', &EditorSession::math},
    {'T', &EditorSession::text_search},
    {'S', &EditorSession::hex_search},
    {'@', &EditorSession::ascii_table},
    {'F', &EditorSession::toggle_filter},
    {ascii::kTab, &EditorSession::other_slot},
    {ascii::kEsc, &EditorSession::close_current},
}};

// The deltas are added to the position in bytes. Home and End carry 0 because move_by works out
// their targets itself, from the scan code.
const std::array<EditorSession::Move, 8> EditorSession::kMoves = {{
    {scan::kHome, 0},
    {scan::kEnd, 0},
    {scan::kPgUp, -kBlock},
    {scan::kPgDn, kBlock},
    {scan::kUp, -kBytesPerRow},
    {scan::kDown, kBytesPerRow},
    {scan::kLeft, -1},
    {scan::kRight, 1},
}};

KeyTraps EditorSession::command_traps() {
    KeyTraps traps;
    for (const ImmediateKey& immediate : kImmediateKeys) {
        traps.trap(immediate.key);
        // Both cases of a letter must end the entry, 'W' (57h) as well as 'w' (77h); Tab, Esc and
        // "@" have a single form.
        if (immediate.key >= 'A' && immediate.key <= 'Z')
            traps.trap(static_cast<std::uint8_t>(immediate.key - 'A' + 'a'));
    }
    // The blank has no command: it is trapped so that command_prompt can drop it and start the
    // entry afresh.
    traps.trap(' ');
    traps.trap_extended();
    return traps;
}

// With this one trap set, a field that ends as trapped can only mean Esc, so callers test the end
// and need not look at the key.
KeyTraps EditorSession::esc_trap() {
    KeyTraps traps;
    traps.trap(ascii::kEsc);
    return traps;
}

// Each pass of the loop is one entry. Input without effect (an empty entry, the blank, an unlisted
// extended key) stays in the loop and leaves the message on display; anything else returns the
// next step to EditorSession::run.
Step EditorSession::command_prompt() {
    view_.show_help_hint(true);
    view_.clear_prompt();
    for (;;) {
        view_.start_command_entry(current_);
        const FieldResult entry =
            field_entry(screen_, keyboard_, kCommandCapacity, command_traps());
        if (entry.end != FieldResult::End::trapped) {
            if (entry.text.empty()) continue;
            go_to_address(entry.text);
            return Step::command_prompt;
        }
        const Key key = entry.key;
        // Extended keys must be sorted out first, since scan codes overlap the character codes: Up
        // is 48h on a PC keyboard, which is also "H", and would otherwise start a command.
        if (key.extended) {
            if (key.code == scan::kF10) {
                view_.show_key_summary(keyboard_, KeySummary::command_prompt,
                                       state_.settings.menu_fg, state_.settings.menu_bg);
                continue;
            }
            const auto move = std::find_if(kMoves.begin(), kMoves.end(),
                                           [&](const Move& m) { return m.scan_code == key.code; });
            if (move == kMoves.end()) continue;
            move_by(*move);
            return Step::command_prompt;
        }
        const std::uint8_t letter = key.code >= 'a' && key.code <= 'z'
                                        ? static_cast<std::uint8_t>(key.code - 0x20)
                                        : key.code;
        const auto immediate = std::find_if(kImmediateKeys.begin(), kImmediateKeys.end(),
                                            [&](const ImmediateKey& k) { return k.key == letter; });
        if (immediate == kImmediateKeys.end()) continue;  // the blank
        // Only letter commands change the mode letter; after "@", Tab or Esc the earlier one is
        // kept.
        if (letter >= 'A' && letter <= 'Z') {
            mode_letter_ = static_cast<char>(letter);
            view_.show_command_letter(current_, mode_letter_);
        }
        // Cleared before the handler runs, so that a message the handler leaves, such as "Write
        // OK", is still there at the next prompt.
        view_.clear_prompt();
        view_.clear_message();
        return (this->*immediate->run)();
    }
}

// When the expression fails, the position and the block on display stay as they were. An address
// beyond the end of the file is accepted here, and read_and_show reports it.
void EditorSession::go_to_address(std::string_view typed) {
    view_.clear_message();
    const Result<std::uint64_t> address = evaluate_address(typed);
    if (!address.ok()) {
        view_.show_message(message_line(address.error()));
        return;
    }
    slot().position = address.value();
    read_and_show();
}

// The sum is done in signed numbers so that a move before the start turns negative and is raised
// to 0: with a block of 256 bytes, PgUp from 100 gives -156, hence 0. End in a file of 1000 bytes
// gives 744, and in one shorter than a block 0. There is no upper limit, so PgDn can pass the end.
void EditorSession::move_by(const Move& move) {
    FileSlot& current = slot();
    std::int64_t target = 0;
    if (move.scan_code == scan::kHome) {
        target = 0;
    } else if (move.scan_code == scan::kEnd) {
        target = static_cast<std::int64_t>(current.length()) - kBlock;
    } else {
        target = static_cast<std::int64_t>(current.position) + move.delta;
    }
    current.position = static_cast<std::uint64_t>(std::max<std::int64_t>(target, 0));
    read_and_show();
}

}  // namespace tuvo
