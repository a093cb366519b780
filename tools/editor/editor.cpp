// The editor's session: the name prompt with its lookup and the offer to
// create file 1, the Command prompt with its immediate keys and typed
// addresses, moving, modify mode, and the commands (write, copy, print, math,
// the two searches, the filter, the other slot, closing). The immediate keys,
// the moves and the keys of modify mode are tables.
#include "tools/editor/editor.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>

#include "command/messages.h"
#include "command/viewer/display_print.h"
#include "platform/attributes.h"
#include "platform/dir_search.h"
#include "platform/text.h"
#include "screen/field_entry.h"
#include "system/drive_services.h"
#include "system/filespec.h"
#include "tools/ascii_table.h"
#include "tools/editor/address.h"
#include "tools/editor/byte_search.h"
#include "tools/editor/editor_screen.h"
#include "tools/editor/file_slot.h"
#include "tools/evaluator.h"

namespace tuvo {
namespace {

constexpr std::size_t kNameCapacity = 14;
constexpr std::size_t kCommandCapacity = 26;
constexpr std::size_t kExpressionCapacity = 77;
constexpr std::size_t kTextSearchCapacity = 77;
constexpr std::size_t kHexSearchCapacity = 26;
constexpr std::size_t kRememberedText = 160;
constexpr std::size_t kCopyPiece = 16384;
constexpr int kBlock = static_cast<int>(FileSlot::kBlockSize);
constexpr int kBytesPerRow = 16;
constexpr int kFirstSlot = 0;
constexpr int kSecondSlot = 1;
constexpr int kBytesCol = 42;  // "Bytes:   " of the copy, on the prompt row
constexpr int kBytesFieldCol = 51;

constexpr std::string_view kSearchFor = "Search for: ";

enum class Step { ask_name, command_prompt, leave };

enum class SearchKind { text, hex };

bool is_hex_digit(std::uint8_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

std::uint8_t hex_value(std::uint8_t c) {
    if (c <= '9') return static_cast<std::uint8_t>(c - '0');
    return static_cast<std::uint8_t>((c | 0x20) - 'a' + 10);
}

class Editor {
  public:
    Editor(ProgramState& state, bool from_list)
        : state_(state),
          screen_(state.screen),
          keyboard_(state.keyboard),
          view_(state.screen),
          from_list_(from_list) {}

    // Saves the screen under the editor and draws the editor's own.
    void start() {
        screen_.save(3);
        tracking_before_ = screen_.tracking();
        screen_.set_tracking(true);
        screen_.set_colour(state_.settings.normal_fg, state_.settings.normal_bg);
        view_.draw_layout();
    }

    // Closes both files and puts back the screen under the editor.
    void finish() {
        for (FileSlot& slot : slots_)
            slot.close();
        screen_.restore(3);
        screen_.set_tracking(tracking_before_);
    }

    // The operand's file as file 1: looked up like a typed name.
    Step open_operand(const ParsedFilespec& spec, std::string_view typed) {
        return open_specification(spec, upper_cased(typed)).value_or(Step::ask_name);
    }

    // A file of the file-list screen as file 1.
    Step open_location(const platform::Location& file) {
        const platform::Result<std::uint8_t> attributes = platform::read_attributes(file);
        if (!attributes) return Step::ask_name;
        return open_found(file, std::string(1, file.drive) + ":" + file.name.plain(), *attributes)
            .value_or(Step::ask_name);
    }

    void run(Step step) {
        while (step != Step::leave)
            step = step == Step::ask_name ? ask_name() : command_prompt();
    }

  private:
    // --- the name prompt -------------------------------------------------------------
    Step ask_name() {
        // Started for one file of the file list, the editor ends with that file.
        if (from_list_ && current_ == kFirstSlot) return Step::leave;
        view_.show_help_hint(false);
        for (;;) {
            view_.start_name_entry(current_);
            const FieldResult entry = field_entry(screen_, keyboard_, kNameCapacity, esc_trap());
            screen_.set_reverse(false);
            if (entry.end == FieldResult::End::trapped) {
                if (current_ == kFirstSlot) return Step::leave;
                return forget_second_file();
            }
            const std::string typed = upper_cased(trim_right(entry.text));
            if (typed.empty()) continue;
            FilespecContext files;
            files.drive_list = state_.drives.drive_list();
            files.current_drive = state_.drives.current_drive();
            const Result<ParsedFilespec> parsed = parse_filespec(typed, false, false, files);
            if (!parsed.ok()) {
                view_.show_message(message_line(parsed.error()));
                continue;
            }
            if (const std::optional<Step> step = open_specification(parsed.value(), typed))
                return *step;
        }
    }

    // Looks up the first entry that matches a specification and opens it for the current
    // slot; nothing when the name is to be asked again (the reason has been shown).
    std::optional<Step> open_specification(const ParsedFilespec& spec, const std::string& typed) {
        const char drive = spec.drive_letter();
        const std::string directory = spec.path == "." ? "" : spec.path;
        const std::string pattern11 = spec.name_pattern + spec.extension_pattern;
        const std::optional<platform::DosPattern> pattern = platform::DosPattern::parse(pattern11);
        auto search =
            pattern
                ? platform::DirectorySearch::start(state_.drives, drive, directory, *pattern)
                : platform::Result<platform::DirectorySearch>(platform::DosStatus::path_not_found);
        if (search) {
            if (const std::optional<platform::DirEntry> entry = search->next()) {
                constexpr std::uint8_t kNotAFile =
                    platform::attribute::kDirectory | platform::attribute::kVolume;
                if ((entry->attributes & kNotAFile) != 0) {
                    view_.show_message(
                        message_line(Message{MessageId::cannot_process_directory, ""}));
                    return std::nullopt;
                }
                const auto location =
                    platform::locate_in(state_.drives, search->directory(), entry->name);
                const std::string name = std::string(1, drive) + ":" + entry->name.plain();
                if (!location) return report_not_opened(name);
                return open_found(*location, name, entry->attributes);
            }
        }
        view_.show_message(message_line(Message{MessageId::no_file_matching, typed}));
        const bool single_name = !spec.no_name && pattern11.find('?') == std::string::npos;
        if (current_ != kFirstSlot || !single_name || !search) return std::nullopt;
        return offer_to_create(search->directory(), pattern11, drive);
    }

    std::optional<Step> open_found(const platform::Location& file, const std::string& name,
                                   std::uint8_t attributes) {
        if (slots_[current_].open(file, name, attributes) != FileSlot::Opened::ok)
            return report_not_opened(name);
        return opened();
    }

    std::optional<Step> report_not_opened(const std::string& name) {
        if (current_ == kFirstSlot)
            view_.show_message(message_line(Message{MessageId::file_in_use_or_not_found, name}));
        return std::nullopt;
    }

    // "Create?" after X08 for file 1; Y makes the file.
    std::optional<Step> offer_to_create(const platform::DosDirectory& directory,
                                        const std::string& pattern11, char drive) {
        screen_.write("   Create? ");
        const Key key = read_raw_key(screen_, keyboard_);
        if (!key.is('Y') && !key.is('y')) return std::nullopt;
        const std::optional<platform::DosName> dos_name =
            platform::DosName::from_normalized(pattern11.substr(0, 8) + "." + pattern11.substr(8));
        if (!dos_name) return std::nullopt;
        platform::Result<platform::Location> location =
            platform::locate_in(state_.drives, directory, *dos_name);
        if (!location) {
            view_.show_message(message_line(Message{MessageId::write_error, ""}));
            return std::nullopt;
        }
        platform::Result<platform::DosFile> created = platform::DosFile::create(*location);
        const std::string name = std::string(1, drive) + ":" + dos_name->plain();
        if (!created) {
            // The name was free, so neither a full directory nor a directory of that name is the
            // cause: a disk that takes no more or refuses a new file there is a write error, a
            // directory that can no longer be reached inside the drive leaves the file not found.
            const platform::DosStatus status = created.status();
            const bool refused = status == platform::DosStatus::disk_full ||
                                 status == platform::DosStatus::access_denied;
            view_.show_message(
                message_line(refused ? Message{MessageId::write_error, ""}
                                     : Message{MessageId::file_in_use_or_not_found, name}));
            return std::nullopt;
        }
        slots_[current_].take_created(*location, name, std::move(created).value());
        return opened();
    }

    Step opened() {
        view_.show_name(current_, slots_[current_].name(), true);
        read_and_show();
        return Step::command_prompt;
    }

    // Esc at file 2's name: file 1 is current again.
    Step forget_second_file() {
        slots_[kSecondSlot].close();
        view_.show_name(kSecondSlot, "", false);
        current_ = kFirstSlot;
        return opened();
    }

    // --- the block ---------------------------------------------------------------------
    FileSlot& slot() { return slots_[current_]; }

    void read_and_show() {
        FileSlot& current = slot();
        const FileSlot::BlockRead read = current.read_block();
        view_.show_address(current_, current.position);
        view_.show_block(current.block, filter_);
        switch (read) {
            case FileSlot::BlockRead::full:
                view_.clear_message();
                break;
            case FileSlot::BlockRead::partial:
                view_.show_message("Partial buffer");
                break;
            case FileSlot::BlockRead::past_end:
                view_.show_message(message_line(Message{MessageId::past_end_of_file, ""}));
                break;
            case FileSlot::BlockRead::failed:
                view_.show_message(
                    message_line(Message{MessageId::file_in_use_or_not_found, current.name()}));
                break;
        }
    }

    // --- the Command prompt ------------------------------------------------------------
    struct ImmediateKey {
        std::uint8_t key;  // the upper-case letter, or the character itself
        Step (Editor::*run)();
    };
    static const std::array<ImmediateKey, 12> kImmediateKeys;

    struct Move {
        std::uint8_t scan_code;
        int delta;  // for Home and End: unused
    };
    static constexpr std::array<Move, 8> kMoves = {{
        {scan::kHome, 0},
        {scan::kEnd, 0},
        {scan::kPgUp, -kBlock},
        {scan::kPgDn, kBlock},
        {scan::kUp, -kBytesPerRow},
        {scan::kDown, kBytesPerRow},
        {scan::kLeft, -1},
        {scan::kRight, 1},
    }};

    static KeyTraps command_traps() {
        KeyTraps traps;
        for (const ImmediateKey& immediate : kImmediateKeys) {
            traps.trap(immediate.key);
            if (immediate.key >= 'A' && immediate.key <= 'Z')
                traps.trap(static_cast<std::uint8_t>(immediate.key - 'A' + 'a'));
        }
        traps.trap(' ');
        traps.trap_extended();
        return traps;
    }

    static KeyTraps esc_trap() {
        KeyTraps traps;
        traps.trap(ascii::kEsc);
        return traps;
    }

    Step command_prompt() {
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
            if (key.extended) {
                if (key.code == scan::kF10) {
                    view_.show_key_summary(keyboard_, KeySummary::command_prompt,
                                           state_.settings.menu_fg, state_.settings.menu_bg);
                    continue;
                }
                const auto move = std::find_if(kMoves.begin(), kMoves.end(), [&](const Move& m) {
                    return m.scan_code == key.code;
                });
                if (move == kMoves.end()) continue;
                move_by(*move);
                return Step::command_prompt;
            }
            const std::uint8_t letter = key.code >= 'a' && key.code <= 'z'
                                            ? static_cast<std::uint8_t>(key.code - 0x20)
                                            : key.code;
            const auto immediate =
                std::find_if(kImmediateKeys.begin(), kImmediateKeys.end(),
                             [&](const ImmediateKey& k) { return k.key == letter; });
            if (immediate == kImmediateKeys.end()) continue;  // the blank
            if (letter >= 'A' && letter <= 'Z') {
                mode_letter_ = static_cast<char>(letter);
                view_.show_command_letter(current_, mode_letter_);
            }
            view_.clear_prompt();
            view_.clear_message();
            return (this->*immediate->run)();
        }
    }

    void go_to_address(std::string_view typed) {
        view_.clear_message();
        const Result<std::uint64_t> address = evaluate_address(typed);
        if (!address.ok()) {
            view_.show_message(message_line(address.error()));
            return;
        }
        slot().position = address.value();
        read_and_show();
    }

    void move_by(const Move& move) {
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

    // --- the commands ------------------------------------------------------------------
    Step write() {
        write_block();
        return Step::command_prompt;
    }

    bool write_block() {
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

    void make_current(int slot_number) {
        if (slot_number == current_) return;
        view_.show_name(current_, slots_[current_].name(), false);
        current_ = slot_number;
        view_.show_name(current_, slots_[current_].name(), true);
    }

    Step copy() {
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
        const std::span<char> buffer(reinterpret_cast<char*>(state_.copy_buffer.data()),
                                     kCopyPiece);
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
            if (*got < piece) break;
        }
        first.reopen();
        view_.show_address(kFirstSlot, first.position);
        read_and_show();
        if (failed) view_.show_message(message_line(Message{MessageId::write_error, ""}));
        return Step::command_prompt;
    }

    // The count of a copy; nothing after Esc.
    std::optional<std::uint64_t> ask_count(std::uint64_t second_position) {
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
            view_.move_to(kBytesFieldCol, EditorScreen::kPromptRow);
            screen_.write_item(std::to_string(count.value()), kCommandCapacity);
            return count.value();
        }
    }

    Step modify_ascii() { return modify('A', 0); }
    Step modify_hex() { return modify('H', 0); }

    Step print() {
        PrinterSession session(state_);
        platform::Printer* printer = session.printer();
        if (printer != nullptr) {
            const platform::DosStatus status = printer->write(
                printed_block(slot().name(), slot().position, slot().block, filter_));
            if (status != platform::DosStatus::ok) session.failed(status);
            if (status == platform::DosStatus::ok && session.close()) return Step::command_prompt;
        }
        view_.show_message(session.problem());
        return Step::command_prompt;
    }

    Step math() {
        view_.show_prompt(3, "Expression:  ");
        const FieldResult entry = field_entry(screen_, keyboard_, kExpressionCapacity, esc_trap());
        if (entry.end == FieldResult::End::trapped) return Step::command_prompt;
        const Result<std::string> result = evaluate_command(entry.text);
        view_.show_message(result.ok() ? result.value() : message_line(result.error()));
        return Step::command_prompt;
    }

    Step text_search() { return search(SearchKind::text); }
    Step hex_search() { return search(SearchKind::hex); }

    Step search(SearchKind kind) {
        std::string& previous = kind == SearchKind::text ? last_text_ : last_hex_;
        const std::size_t capacity =
            kind == SearchKind::text ? kTextSearchCapacity : kHexSearchCapacity;
        for (;;) {
            view_.show_prompt(3, kSearchFor);
            screen_.write(trim_right(previous));
            view_.move_to(3, EditorScreen::kPromptRow);
            screen_.write(kSearchFor);
            const FieldResult entry = field_entry(screen_, keyboard_, capacity, esc_trap());
            if (entry.end == FieldResult::End::trapped) return Step::command_prompt;
            const bool again = entry.text.empty();
            if (again && previous.empty()) continue;
            const std::string typed = again ? previous : entry.text;
            std::string pattern = typed;
            if (kind == SearchKind::hex) {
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

    Step find(std::string_view pattern, std::uint64_t start, char mode) {
        view_.show_message("Searching");
        state_.backend->flush(screen_);
        FileSearch search([this] { return !keyboard_.break_requested(); });
        const FileSearchResult result = search.find(slot().file(), start, pattern);
        switch (result.end) {
            case FileSearchResult::End::found: {
                FileSlot& current = slot();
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

    Step ascii_table() {
        show_ascii_table(state_);
        return Step::command_prompt;
    }

    Step toggle_filter() {
        filter_ = !filter_;
        view_.show_block(slot().block, filter_);
        return Step::command_prompt;
    }

    Step other_slot() {
        make_current(current_ == kFirstSlot ? kSecondSlot : kFirstSlot);
        if (!slot().is_open()) return Step::ask_name;
        read_and_show();
        return Step::command_prompt;
    }

    Step close_current() {
        slot().close();
        view_.clear_block();
        view_.clear_slot_fields(current_);
        return Step::ask_name;
    }

    // --- modify mode -------------------------------------------------------------------
    // A key of modify mode; nothing: modify mode goes on.
    using ModifyHandler = std::optional<Step> (Editor::*)();
    struct ModifyKey {
        Key key;
        ModifyHandler run;
    };
    static const std::array<ModifyKey, 12> kModifyKeys;

    Step modify(char mode, int cursor) {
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

    void store(std::uint8_t byte) {
        FileSlot& current = slot();
        current.block[static_cast<std::size_t>(current.cursor)] = byte;
        view_.show_byte(current.block, current.cursor, filter_, false);
        current.cursor = (current.cursor + 1) % kBlock;
    }

    void store_hex(std::uint8_t first) {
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

    std::optional<Step> cursor_by(int delta) {
        slot().cursor = ((slot().cursor + delta) % kBlock + kBlock) % kBlock;
        return std::nullopt;
    }
    std::optional<Step> cursor_right() { return cursor_by(1); }
    std::optional<Step> cursor_left() { return cursor_by(-1); }
    std::optional<Step> cursor_down() { return cursor_by(kBytesPerRow); }
    std::optional<Step> cursor_up() { return cursor_by(-kBytesPerRow); }
    std::optional<Step> cursor_home() {
        slot().cursor = 0;
        return std::nullopt;
    }

    std::optional<Step> repeat_byte() {
        FileSlot& current = slot();
        if (current.cursor == 0) return std::nullopt;
        store(current.block[static_cast<std::size_t>(current.cursor - 1)]);
        return std::nullopt;
    }

    std::optional<Step> fill_rest() {
        FileSlot& current = slot();
        if (current.cursor == 0) return std::nullopt;
        const auto at = static_cast<std::size_t>(current.cursor);
        std::fill(current.block.begin() + static_cast<std::ptrdiff_t>(at), current.block.end(),
                  current.block[at - 1]);
        view_.show_block(current.block, filter_);
        return std::nullopt;
    }

    std::optional<Step> reposition() {
        FileSlot& current = slot();
        current.position += static_cast<std::uint64_t>(current.cursor);
        read_and_show();
        return Step::command_prompt;
    }

    std::optional<Step> truncate() {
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

    std::optional<Step> switch_mode() {
        mode_letter_ = mode_letter_ == 'A' ? 'H' : 'A';
        view_.show_command_letter(current_, mode_letter_);
        return std::nullopt;
    }

    std::optional<Step> modify_summary() {
        view_.show_key_summary(keyboard_, KeySummary::modify_mode, state_.settings.menu_fg,
                               state_.settings.menu_bg);
        return std::nullopt;
    }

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

const std::array<Editor::ImmediateKey, 12> Editor::kImmediateKeys = {{
    {'W', &Editor::write},
    {'C', &Editor::copy},
    {'A', &Editor::modify_ascii},
    {'H', &Editor::modify_hex},
    {'P', &Editor::print},
    {'M', &Editor::math},
    {'T', &Editor::text_search},
    {'S', &Editor::hex_search},
    {'@', &Editor::ascii_table},
    {'F', &Editor::toggle_filter},
    {ascii::kTab, &Editor::other_slot},
    {ascii::kEsc, &Editor::close_current},
}};

const std::array<Editor::ModifyKey, 12> Editor::kModifyKeys = {{
    {Key::ext(scan::kRight), &Editor::cursor_right},
    {Key::ext(scan::kLeft), &Editor::cursor_left},
    {Key::ext(scan::kDown), &Editor::cursor_down},
    {Key::ext(scan::kUp), &Editor::cursor_up},
    {Key::ext(scan::kHome), &Editor::cursor_home},
    {Key::ext(scan::kCtrlRight), &Editor::repeat_byte},
    {Key::ext(scan::kCtrlEnd), &Editor::fill_rest},
    {Key::ext(scan::kCtrlHome), &Editor::reposition},
    {Key::character(ascii::kCtrlZ), &Editor::truncate},
    {Key::character(ascii::kTab), &Editor::switch_mode},
    {Key::ext(scan::kF10), &Editor::modify_summary},
    {Key::character(ascii::kEsc), &Editor::leave_modify},
}};

}  // namespace

void run_edit_file(ProgramState& state, ExecutionContext& context) {
    Editor editor(state, false);
    editor.start();
    Step first = Step::ask_name;
    if (!context.input.operand_empty) {
        ParsedFilespec here = context.input;
        here.path = ".";  // the operand's directory is current for the pass
        first = editor.open_operand(here, context.parse.input_operand);
    }
    editor.run(first);
    editor.finish();
}

void edit_listed_file(ProgramState& state, const platform::Location& file) {
    Editor editor(state, true);
    editor.start();
    editor.run(editor.open_location(file));
    editor.finish();
}

}  // namespace tuvo
