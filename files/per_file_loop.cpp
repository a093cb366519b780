// The per-file loop, the wildcard confirmation of the deleting commands, the
// read-only check, the pop-ups of single-file mode and the actions of /MF,
// /AC, /AS, /DE, /DF and /RF.
#include "files/per_file_loop.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "command/vocabulary/command_table.h"
#include "command/vocabulary/filespec.h"
#include "files/mark_files.h"
#include "files/trash_delete.h"
#include "platform/attributes.h"
#include "platform/dos_file.h"
#include "platform/file_ops.h"
#include "platform/safe_output.h"
#include "platform/text.h"
#include "screen/box_descriptor.h"
#include "screen/field_entry.h"
#include "screen/questions.h"
#include "system/file_search.h"

namespace tuvo {
namespace {

// The pop-up of a single-file operation: double frame at column 15, row 11, 50 x 4,
// reverse video, interior cleared and left as the current window.
constexpr int kPopUpSaveArea = 3;
constexpr std::size_t kDestroyBlock = 61440;
constexpr char kDestroyFill = 0x1A;

std::string op_name(const ExecutionContext& context) {
    return std::string(trim_right(command_row(context.parse.command).op_name));
}

// The attribute bits of the letters given to /AC and /AS.
struct AttributeLetter {
    char letter;
    std::uint8_t bit;
};
constexpr std::array<AttributeLetter, 5> kAttributeLetters{{
    {'N', platform::attribute::kNetwork},
    {'R', platform::attribute::kReadOnly},
    {'H', platform::attribute::kHidden},
    {'S', platform::attribute::kSystem},
    {'A', platform::attribute::kArchive},
}};

std::uint8_t attribute_bits(std::string_view letters) {
    std::uint8_t bits = 0;
    for (const char letter : letters) {
        for (const AttributeLetter& known : kAttributeLetters) {
            if (known.letter == letter) bits = static_cast<std::uint8_t>(bits | known.bit);
        }
    }
    return bits;
}

// The pop-up of single-file mode over the saved screen. It is closed by hand after
// its key: a key script that runs out at the key leaves the pop-up showing.
class PopUp {
  public:
    explicit PopUp(Screen& screen) : screen_(screen) {
        screen_.save(kPopUpSaveArea);
        screen_.draw_box(kPopUpBox);
    }

    // " Press any key to continue " in reverse video on the interior's last line, and one key.
    void press_any_key(Keyboard& keyboard) {
        screen_.move_to(1, screen_.window_height());
        write_continue_prompt(screen_);
        (void)read_raw_key(screen_, keyboard);
    }
    // Puts the screen under the pop-up back.
    void close() { screen_.restore(kPopUpSaveArea); }

  private:
    Screen& screen_;
};

// What the wildcard confirmation leaves to do.
enum class WildcardStep { run_loop, finished };

class DeletingCommand {
  public:
    DeletingCommand(ProgramState& state, ExecutionContext& context)
        : state_(state), context_(context) {}

    WildcardStep confirm() {
        const ParsedFilespec& input = context_.input;
        const bool wildcard =
            context_.all_drives || input.normalized.find('?') != std::string::npos;
        if (context_.has(SwitchId::confirm) || context_.has(SwitchId::mark) ||
            state_.command_file != nullptr || context_.tree_without_asking || !wildcard) {
            return WildcardStep::run_loop;
        }
        const std::string full_input =
            full_file_specification(context_.input_drive, context_.input_path,
                                    std::string_view(input.normalized).substr(2));
        const std::string op = op_name(context_);
        const FileList& list = state_.file_list;
        const ConfirmAnswer answer =
            ask_confirm(state_.screen, state_.keyboard,
                        op + right_aligned(list.count(), 5) + " files matching " + full_input);
        if (answer == ConfirmAnswer::cancel || answer == ConfirmAnswer::no) {
            if (answer == ConfirmAnswer::cancel) {
                state_.screen.newline();
                context_.quit = true;
            }
            state_.screen.write("Did NOT " + op + " " + full_input);
            state_.screen.newline();
            return WildcardStep::finished;
        }
        if (!single_step_possible()) return WildcardStep::run_loop;
        delete_listed_files(full_input);
        return WildcardStep::finished;
    }

  private:
    // One delete for the whole wildcard: not when the list was narrowed beyond the
    // name pattern (selection switches, filters), holds a read-only file, or is destroyed.
    bool single_step_possible() const {
        const ParsedFilespec& input = context_.input;
        if (context_.parse.destroy || context_.has(SwitchId::select_set) ||
            context_.has(SwitchId::select_clear) || context_.has(SwitchId::after) ||
            context_.has(SwitchId::before) || input.name_filter.kind != FilterKind::none ||
            input.extension_filter.kind != FilterKind::none) {
            return false;
        }
        const FileList& list = state_.file_list;
        for (std::size_t i = 1; i <= list.count(); ++i) {
            if (current_file(state_, i, context_.input_drive, context_.input_path).read_only()) {
                return false;
            }
        }
        return true;
    }

    // The single-step deletion, as a walk over exactly the listed files.
    void delete_listed_files(const std::string& full_input) {
        const FileList& list = state_.file_list;
        std::vector<std::pair<std::string, bool>> deleted;  // each file, and whether to the Trash
        bool refused = false;
        PassDirectories directories(state_);
        for (std::size_t i = 1; i <= list.count(); ++i) {
            FileTask task(state_, context_,
                          current_file(state_, i, context_.input_drive, context_.input_path));
            task.directories = &directories;
            const auto location = locate_current(task);
            const Removal removal =
                location ? remove_deleted_file(task, *location) : Removal::failed;
            if (removal == Removal::failed) {
                refused = true;
            } else if (removal != Removal::kept) {
                deleted.emplace_back(task.file.full_specification(), removal == Removal::trashed);
            }
        }
        if (!context_.has(SwitchId::no_warning)) {
            for (const auto& [file, to_trash] : deleted) {
                ReportItems items;
                items.file = file;
                items.to_trash = to_trash;
                state_.screen.write(report_line(context_.parse.command, items));
                state_.screen.newline();
            }
        }
        if (refused)
            show_message_line(state_, Message{MessageId::file_in_use_or_not_found, full_input});
    }

    ProgramState& state_;
    ExecutionContext& context_;
};

}  // namespace

std::string CurrentFile::name12() const {
    return std::string(fields.name.begin(), fields.name.end());
}

std::string CurrentFile::normalized() const {
    return std::string(1, drive) + ":" + name12();
}

std::string CurrentFile::full_specification() const {
    return full_file_specification(drive, directory, name12());
}

bool CurrentFile::read_only() const {
    return std::find(fields.attributes.begin(), fields.attributes.end(), 'R') !=
           fields.attributes.end();
}

CurrentFile current_file(const ProgramState& state, std::size_t index, char drive,
                         std::string_view directory) {
    CurrentFile file;
    file.drive = drive;
    file.directory = std::string(directory);
    file.fields = state.file_list.unpack(index);
    file.bytes = state.file_list.entry(index).bytes;
    file.listed = state.file_list.entry(index).listed;
    return file;
}

FileTask::FileTask(ProgramState& state_in, ExecutionContext& context_in, CurrentFile file_in)
    : state(state_in),
      context(context_in),
      file(std::move(file_in)),
      no_warning(context_in.has(SwitchId::no_warning)) {}

void cancel_command(FileTask& task) {
    quit_command(task.state, task.context);
}

bool input_names_a_file(ProgramState& state, const ExecutionContext& context) {
    if (!context.input.no_name) return true;
    show_message_line(state, Message{MessageId::input_wildcard_not_explicit, ""});
    return false;
}

void run_per_file_command(ProgramState& state, ExecutionContext& context,
                          const PerFileCommand& command) {
    if (build_file_list(state, list_request(context)) != BuildOutcome::built) return;
    const CommandId id = context.parse.command;
    if (id == CommandId::delete_files || id == CommandId::destroy_files) {
        if (DeletingCommand(state, context).confirm() == WildcardStep::finished) return;
    }
    if (command.before_marking && !command.before_marking()) {
        context.quit = true;
        return;
    }
    if (context.has(SwitchId::mark)) {
        switch (mark_files(state, context)) {
            case MarkOutcome::cancelled:
                context.quit = true;
                return;
            case MarkOutcome::none_marked:
                return;
            case MarkOutcome::marked:
                break;
        }
    }
    bool confirm = context.has(SwitchId::confirm);
    const std::string op = op_name(context);
    PassDirectories directories(state, &context.directory_views);
    ProgressLine::Pass progress(state.progress, op, state.file_list.count());
    for (std::size_t index = 1; index <= state.file_list.count(); ++index) {
        state.file_list.current = index;
        FileTask task(state, context,
                      current_file(state, index, context.input_drive, context.input_path));
        task.directories = &directories;
        progress.at_file(index, task.file.name12());
        if (confirm) {
            const ConfirmAnswer answer = ask_confirm(state.screen, state.keyboard,
                                                     op + " " + task.file.full_specification());
            if (answer == ConfirmAnswer::cancel) {
                quit_command(state, context);
                return;
            }
            if (answer == ConfirmAnswer::no) continue;
            if (answer == ConfirmAnswer::all) confirm = false;
        } else if (state.keyboard.break_requested()) {
            quit_command(state, context);
            return;
        }
        switch (command.action(task)) {
            case ActionOutcome::next_file:
                break;
            case ActionOutcome::abandon:
                context.quit = true;
                return;
            case ActionOutcome::quit:
                return;
        }
    }
}

PassDirectories::Lookup* PassDirectories::lookup_of(char drive, std::string_view directory) {
    for (Lookup& lookup : lookups_) {
        if (lookup.drive == drive && lookup.directory == directory) return &lookup;
    }
    if (lookups_.size() == kDirectories) return nullptr;
    const auto resolved = state_.drives.resolve_directory(drive, directory);
    if (!resolved) return nullptr;
    lookups_.push_back(Lookup{drive, std::string(directory), *resolved, std::nullopt, nullptr});
    if (carried_ != nullptr) {
        const auto same = std::find_if(carried_->begin(), carried_->end(), [&](const auto& view) {
            const platform::DosDirectory& seen = view.directory();
            return seen.drive == resolved->drive && seen.dos_path == resolved->dos_path &&
                   seen.host_path == resolved->host_path;
        });
        if (same != carried_->end()) {
            lookups_.back().names.emplace(std::move(*same));
            carried_->erase(same);
        }
    }
    return &lookups_.back();
}

PassDirectories::~PassDirectories() {
    if (carried_ == nullptr) return;
    for (Lookup& lookup : lookups_) {
        if (lookup.names) carried_->push_back(std::move(*lookup.names));
    }
    // The newest views are kept: the next pass most likely writes where this one did.
    if (carried_->size() > kDirectories) {
        carried_->erase(carried_->begin(),
                        carried_->end() - static_cast<std::ptrdiff_t>(kDirectories));
    }
}

platform::Result<platform::Location> PassDirectories::locate(char drive, std::string_view directory,
                                                             std::string_view name14) {
    const auto name = platform::DosName::from_normalized(name14.substr(2));
    if (!name) return platform::DosStatus::path_not_found;
    Lookup* lookup = lookup_of(drive, directory);
    if (lookup == nullptr) {
        const auto resolved = state_.drives.resolve_directory(drive, directory);
        if (!resolved) return resolved.status();
        return platform::locate_in(state_.drives, *resolved, *name);
    }
    platform::Result<platform::Location> found = locate_in_view(*lookup, *name);
    if (found) found->directory_handle = held(*lookup);
    return found;
}

platform::Result<platform::Location> PassDirectories::locate_in_view(
    Lookup& lookup, const platform::DosName& name) {
    if (lookup.names) return lookup.names->locate(name);
    if (auto found = platform::locate_spelled(state_.drives, lookup.resolved, name)) {
        return std::move(*found);
    }
    auto names = platform::DirectoryLookup::read(state_.drives, lookup.resolved);
    if (!names) return platform::locate_in(state_.drives, lookup.resolved, name);
    lookup.names.emplace(std::move(*names));
    return lookup.names->locate(name);
}

std::shared_ptr<const platform::DriveDirectory> PassDirectories::held(Lookup& lookup) {
    if (!lookup.handle) lookup.handle = platform::hold_directory(state_.drives, lookup.resolved);
    return lookup.handle;
}

platform::Result<platform::Location> PassDirectories::locate_listed(const CurrentFile& file) {
    const std::string name14 = file.normalized();
    const auto name = platform::DosName::from_normalized(std::string_view(name14).substr(2));
    Lookup* lookup = lookup_of(file.drive, file.directory);
    if (!name || lookup == nullptr || file.listed.host_name.empty())
        return locate(file.drive, file.directory, name14);
    return platform::listed_location(lookup->resolved, *name, file.listed, held(*lookup));
}

const std::string& PassDirectories::drive_list() {
    if (!drive_list_) drive_list_ = state_.drives.drive_list();
    return *drive_list_;
}

void PassDirectories::added(const platform::Location& entry) {
    for (Lookup& lookup : lookups_) {
        if (lookup.names && lookup.resolved.host_path == entry.host_directory) {
            lookup.names->added(entry);
        }
    }
}

platform::Result<platform::Location> locate_name(FileTask& task, char drive,
                                                 std::string_view directory,
                                                 std::string_view name14) {
    if (task.directories != nullptr) return task.directories->locate(drive, directory, name14);
    PassDirectories single(task.state);
    return single.locate(drive, directory, name14);
}

void entry_added(FileTask& task, const platform::Location& entry) {
    if (task.directories != nullptr) task.directories->added(entry);
}

void entry_added_after_pass(ExecutionContext& context, const platform::Location& entry) {
    for (platform::DirectoryLookup& view : context.directory_views) {
        if (view.directory().host_path == entry.host_directory) view.added(entry);
    }
}

platform::Result<platform::Location> locate_current(FileTask& task) {
    if (task.directories != nullptr) return task.directories->locate_listed(task.file);
    return locate_name(task, task.file.drive, task.file.directory, task.file.normalized());
}

bool derive_output(FileTask& task) {
    const std::string drives = task.directories != nullptr ? task.directories->drive_list()
                                                           : task.state.drives.drive_list();
    Result<std::string> derived =
        derive_output_name(task.context.parse.output.normalized, task.file.normalized(), drives);
    if (!derived.ok()) {
        task.output_name = derived.error().item;
        show_task_message(task, derived.error());
        return false;
    }
    task.output_name = derived.value();
    return true;
}

std::string full_output_specification(const FileTask& task) {
    return full_file_specification(task.context.output_drive, task.context.output_directory,
                                   std::string_view(task.output_name).substr(2));
}

Key ask_task_key(FileTask& task, std::string_view question) {
    Screen& screen = task.state.screen;
    Key key;
    if (task.single_file) {
        PopUp pop_up(screen);
        screen.write(question);
        key = read_raw_key(screen, task.state.keyboard);
        pop_up.close();
    } else {
        screen.write(question);
        key = read_raw_key(screen, task.state.keyboard);
        if (!key.extended && key.code >= ' ')
            screen.write(std::string(1, static_cast<char>(key.code)));
        screen.newline();
    }
    return key;
}

bool override_read_only(FileTask& task, const platform::Location& entry, std::string_view name) {
    const Message question =
        with_fragment(Message{MessageId::read_only_file, " - " + std::string(trim_right(name))},
                      Fragment::override_question);
    const Key key = ask_task_key(task, message_line(question));
    if (!key.is('Y') && !key.is('y')) {
        task.state.run_status.message_shown = true;
        return false;
    }
    const auto attributes = platform::read_attributes(entry);
    if (attributes) {
        (void)platform::write_attributes(
            entry, static_cast<std::uint8_t>(*attributes & ~platform::attribute::kReadOnly));
    }
    return true;
}

bool read_only_check(FileTask& task) {
    if (!task.file.read_only()) return true;
    const auto location = locate_current(task);
    if (!location) return true;  // the action itself reports the file as not found
    return override_read_only(task, *location, task.file.normalized());
}

void show_task_message(FileTask& task, const Message& message) {
    if (!task.single_file) {
        show_message_line(task.state, message);
        return;
    }
    task.state.run_status.message_shown = true;
    PopUp pop_up(task.state.screen);
    task.state.screen.write(message_line(message));
    pop_up.press_any_key(task.state.keyboard);
    pop_up.close();
}

void report_not_found(FileTask& task, std::string_view full_specification) {
    show_task_message(
        task, Message{MessageId::file_in_use_or_not_found, std::string(full_specification)});
}

void report_action(FileTask& task, ReportItems items) {
    if (task.no_warning) return;
    if (items.file.empty()) items.file = task.file.full_specification();
    task.state.screen.write(report_line(task.command(), items));
    task.state.screen.newline();
}

void delete_current_file(FileTask& task, bool destroy) {
    task.done = false;
    if (!read_only_check(task)) return;
    const auto location = locate_current(task);
    if (!location) {
        report_not_found(task, task.file.full_specification());
        return;
    }
    // A symbolic link is destroyed as itself: its name goes, what it leads to stays.
    if (destroy && !platform::is_symbolic_link(*location)) {
        auto file = platform::DosFile::open_for_overwriting(*location);
        auto size = file ? file->size() : platform::Result<std::uint64_t>(file.status());
        if (!size) {
            report_not_found(task, task.file.full_specification());
            return;
        }
        ByteBuffer& buffer = task.state.copy_buffer;
        std::fill(buffer.begin(), buffer.end(), static_cast<unsigned char>(kDestroyFill));
        const std::span<const char> fill(reinterpret_cast<const char*>(buffer.data()),
                                         std::min(buffer.size(), kDestroyBlock));
        for (std::uint64_t offset = 0; offset < *size;) {
            const auto length =
                static_cast<std::size_t>(std::min<std::uint64_t>(*size - offset, fill.size()));
            if (file->write_at(offset, fill.first(length)) != platform::DosStatus::ok) {
                report_not_found(task, task.file.full_specification());
                return;
            }
            offset += length;
        }
        // The overwrite must be on the disk before the name goes.
        if (file->flush() != platform::DosStatus::ok || file->close() != platform::DosStatus::ok) {
            report_not_found(task, task.file.full_specification());
            return;
        }
    }
    ReportItems items;
    if (destroy) {
        if (platform::delete_file(*location) != platform::DosStatus::ok) {
            report_not_found(task, task.file.full_specification());
            return;
        }
    } else {
        const Removal removal = remove_deleted_file(task, *location);
        if (removal == Removal::kept) return;
        if (removal == Removal::failed) {
            report_not_found(task, task.file.full_specification());
            return;
        }
        items.to_trash = removal == Removal::trashed;
    }
    task.done = true;
    report_action(task, items);
}

namespace {

ActionOutcome move_file(FileTask& task) {
    if (!derive_output(task)) return ActionOutcome::next_file;
    const auto from = locate_current(task);
    if (!from) {
        report_not_found(task, task.file.full_specification());
        return ActionOutcome::next_file;
    }
    const std::string& directory = task.context.output_directory;
    const auto name =
        platform::DosName::from_normalized(std::string_view(task.output_name).substr(2));
    const std::string target =
        (directory == "\\" ? directory : directory + "\\") + (name ? name->plain() : "");
    auto to = locate_name(task, task.context.output_drive, directory, task.output_name);
    platform::DosStatus status =
        to ? platform::rename_entry(task.state.drives, *from, *to) : to.status();
    bool stopped = false;
    if (status == platform::DosStatus::not_same_device) {
        // The drive's directories lie on more than one file system: the file is moved as
        // mv moves it, by a complete copy and the input's deletion.
        const std::span<char> buffer(reinterpret_cast<char*>(task.state.copy_buffer.data()),
                                     task.state.copy_buffer.size());
        ProgressLine::Piece progress(task.state.progress, "Move", task.file.name12(),
                                     task.file.bytes);
        status = platform::move_by_copying(*from, *to, buffer, [&](std::uint64_t moved) {
            progress.advance(moved);
            stopped = task.state.keyboard.break_requested();
            return stopped;
        });
        if (stopped) {
            cancel_command(task);
            return ActionOutcome::quit;
        }
        if (status == platform::DosStatus::disk_full) {
            show_task_message(task, Message{MessageId::write_error, ""});
            return ActionOutcome::next_file;
        }
    }
    switch (status) {
        case platform::DosStatus::ok: {
            entry_added(task, *to);
            ReportItems items;
            items.output = full_output_specification(task);
            report_action(task, items);
            break;
        }
        case platform::DosStatus::access_denied:
        case platform::DosStatus::path_not_found:
        case platform::DosStatus::not_same_device:
            show_task_message(task, Message{MessageId::output_file_exists, target});
            break;
        default:
            report_not_found(task, task.file.full_specification());
            break;
    }
    return ActionOutcome::next_file;
}

ActionOutcome change_attributes(FileTask& task, bool set) {
    const auto location = locate_current(task);
    const auto attributes = location ? platform::read_attributes(*location)
                                     : platform::Result<std::uint8_t>(location.status());
    const std::string& letters = task.context.parse.attribute_letters;
    const std::uint8_t bits = attribute_bits(letters);
    if (attributes) {
        const std::uint8_t mask = task.state.loop.network_offered
                                      ? platform::attribute::kChangeableWithNetwork
                                      : platform::attribute::kChangeable;
        const auto changed =
            static_cast<std::uint8_t>((set ? (*attributes | bits) : (*attributes & ~bits)) & mask);
        if (platform::write_attributes(*location, changed) == platform::DosStatus::ok) {
            ReportItems items;
            items.letters = letters;
            items.verb = set ? " set" : " cleared";
            report_action(task, items);
            return ActionOutcome::next_file;
        }
    }
    report_not_found(task, task.file.full_specification());
    return ActionOutcome::next_file;
}

ActionOutcome rename_file(FileTask& task) {
    if (!derive_output(task)) return ActionOutcome::next_file;
    if (!read_only_check(task)) return ActionOutcome::next_file;
    task.output_name[0] = task.file.drive;
    const auto new_name =
        platform::DosName::from_normalized(std::string_view(task.output_name).substr(2));
    platform::DosStatus status = platform::DosStatus::access_denied;
    if (task.file.is_label()) {
        if (new_name)
            status = task.state.drives.replace_volume_label(task.file.drive, new_name->plain());
    } else if (const auto from = locate_current(task); !from) {
        status = from.status();
    } else if (auto to =
                   locate_name(task, task.file.drive, task.file.directory, task.output_name)) {
        status = platform::rename_entry(task.state.drives, *from, *to);
        if (status == platform::DosStatus::ok) entry_added(task, *to);
    }
    switch (status) {
        case platform::DosStatus::ok: {
            ReportItems items;
            items.output_name = task.output_name;
            report_action(task, items);
            break;
        }
        case platform::DosStatus::access_denied:
        case platform::DosStatus::path_not_found:
        case platform::DosStatus::not_same_device:
            show_task_message(task, Message{MessageId::output_file_exists, task.output_name});
            break;
        default:
            report_not_found(task, task.file.full_specification());
            break;
    }
    return ActionOutcome::next_file;
}

void run_with(ProgramState& state, ExecutionContext& context, FileAction action) {
    run_per_file_command(state, context, PerFileCommand{std::move(action), {}});
}

}  // namespace

void run_move_files(ProgramState& state, ExecutionContext& context) {
    run_with(state, context, move_file);
}

void run_clear_attributes(ProgramState& state, ExecutionContext& context) {
    run_with(state, context, [](FileTask& task) { return change_attributes(task, false); });
}

void run_set_attributes(ProgramState& state, ExecutionContext& context) {
    run_with(state, context, [](FileTask& task) { return change_attributes(task, true); });
}

void run_delete_files(ProgramState& state, ExecutionContext& context) {
    run_with(state, context, [](FileTask& task) {
        delete_current_file(task, false);
        return ActionOutcome::next_file;
    });
}

void run_destroy_files(ProgramState& state, ExecutionContext& context) {
    run_with(state, context, [](FileTask& task) {
        delete_current_file(task, true);
        return ActionOutcome::next_file;
    });
}

void run_rename_files(ProgramState& state, ExecutionContext& context) {
    run_with(state, context, rename_file);
}

}  // namespace tuvo
