// /DE and /DF: the wildcard question, its one-step delete, and the delete or destroy of
// one file.
#include "files/file_deletion.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "command/vocabulary/filespec.h"
#include "files/trash_delete.h"
#include "platform/dos_file.h"
#include "platform/file_ops.h"
#include "platform/text.h"
#include "screen/questions.h"

namespace tuvo {
namespace {

// The upper limit in bytes of one overwriting write; a smaller copy buffer lowers it further.
constexpr std::size_t kDestroyBlock = 61440;
constexpr char kDestroyFill = 0x1A;

// What the wildcard confirmation leaves to do.
enum class WildcardStep { run_loop, finished };

class DeletingCommand {
  public:
    DeletingCommand(ProgramState& state, ExecutionContext& context)
        : state_(state), context_(context) {}

    // Settles what happens before the per-file loop: run_loop lets the loop handle the files,
    // finished means they were refused or already deleted here.
    WildcardStep confirm() {
        const ParsedFilespec& input = context_.input;
        // A search over all drives counts as a wildcard even when the name has no question mark.
        const bool wildcard =
            context_.all_drives || input.normalized.find('?') != std::string::npos;
        // No question is asked when the files are confirmed or marked one by one, when a command
        // file is running, when the tree was accepted without asking, or when the input names a
        // single file.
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
        // No and cancel both print the "Did NOT" line and delete nothing; cancel also sets quit,
        // which no leaves alone.
        if (answer == ConfirmAnswer::cancel || answer == ConfirmAnswer::no) {
            if (answer == ConfirmAnswer::cancel) {
                state_.screen.newline();
                context_.quit = true;
            }
            state_.screen.write("Did NOT " + op + " " + full_input);
            state_.screen.newline();
            return WildcardStep::finished;
        }
        // A yes doesn't force the single step: a list that fails the test goes through the loop,
        // where delete_current_file makes the read-only check and can overwrite.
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
        // List entries are numbered from 1. One read-only file is enough to send the whole list
        // through the loop, since delete_listed_files makes no read-only check.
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
        // One PassDirectories serves the tasks of the whole walk. It is declared outside the loop
        // because each task holds a pointer to it.
        PassDirectories directories(state_);
        for (std::size_t i = 1; i <= list.count(); ++i) {
            FileTask task(state_, context_,
                          current_file(state_, i, context_.input_drive, context_.input_path));
            task.directories = &directories;
            const auto location = locate_current(task);
            // A file that can't be located counts as a failed removal. Failures don't stop the
            // walk; they lead to one message at the end, naming the whole pattern. A kept file is
            // neither reported nor counted as refused.
            const Removal removal =
                location ? remove_deleted_file(task, *location) : Removal::failed;
            if (removal == Removal::failed) {
                refused = true;
            } else if (removal != Removal::kept) {
                deleted.emplace_back(task.file.full_specification(), removal == Removal::trashed);
            }
        }
        // The no_warning switch silences the lines about deleted files, but not the message about
        // refused ones.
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

// Joins the two deleting commands to the per-file loop. The destroy flag is copied into the
// action, while the confirm step refers to state and context, which outlive the call. A false
// answer from that step means there is nothing left for the loop to do.
void run_deleting(ProgramState& state, ExecutionContext& context, bool destroy) {
    run_per_file_command(
        state, context,
        PerFileCommand{
            [destroy](FileTask& task) {
                delete_current_file(task, destroy);
                return ActionOutcome::next_file;
            },
            {},
            [&] { return DeletingCommand(state, context).confirm() == WildcardStep::run_loop; }});
}

}  // namespace

// Sets done to false first, so that each early return below leaves it false; the file-list screen
// relies on this to decide whether to drop the entry.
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
        // A failed open becomes a failed size, so the test below covers both.
        auto size = file ? file->size() : platform::Result<std::uint64_t>(file.status());
        if (!size) {
            report_not_found(task, task.file.full_specification());
            return;
        }
        ByteBuffer& buffer = task.state.copy_buffer;
        // The copy buffer is shared through the program state, so whatever it held is lost here.
        std::fill(buffer.begin(), buffer.end(), static_cast<unsigned char>(kDestroyFill));
        const std::span<const char> fill(reinterpret_cast<const char*>(buffer.data()),
                                         std::min(buffer.size(), kDestroyBlock));
        // With 61,440-byte blocks, a file of 150,000 bytes takes writes of 61,440, 61,440 and
        // 27,120 bytes; an empty file takes none. The offset advances by the length written, so
        // the buffer must hold at least one byte.
        for (std::uint64_t offset = 0; offset < *size;) {
            const auto length =
                static_cast<std::size_t>(std::min<std::uint64_t>(*size - offset, fill.size()));
            // A failed write leaves the file in place under its name, though its first part may
            // already be overwritten.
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
        // Destroying calls delete_file directly and so bypasses remove_deleted_file, which may use
        // the Trash.
        if (platform::delete_file(*location) != platform::DosStatus::ok) {
            report_not_found(task, task.file.full_specification());
            return;
        }
    } else {
        const Removal removal = remove_deleted_file(task, *location);
        // A kept file is no error: nothing is reported here and done stays false.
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

void run_delete_files(ProgramState& state, ExecutionContext& context) {
    run_deleting(state, context, false);
}

void run_destroy_files(ProgramState& state, ExecutionContext& context) {
    run_deleting(state, context, true);
}

}  // namespace tuvo
