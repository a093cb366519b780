// The directory commands over the drive table and the platform's directory
// services; their messages are the numbered messages and the report lines.
#include "files/tree/directory_commands.h"

#include "command/vocabulary/messages.h"
#include "command/vocabulary/report.h"
#include "files/tree/directory_tree.h"
#include "files/tree/tree_screen.h"
#include "platform/file_ops.h"
#include "platform/location.h"
#include "platform/text.h"
#include "system/drive_services.h"

namespace tuvo {
namespace {

// Carries out the commands that show the directory tree, change, make or remove a directory, and
// make a volume label. Each takes its drive and operand from the execution context, acts through
// the drive table or the platform's file services, and ends in a message on failure or a report
// line on success. Changes of directory go through one helper that shows its own failure message,
// so its callers simply return. The tree command also fills the table in the program state, which
// outlives the command and can be shown again without a new scan.
constexpr std::string_view kPleaseWait = "Please wait";
constexpr std::string_view kSkippingRoot = "Skipping root dir";

void show_message(ProgramState& state, MessageId id, std::string item = {}) {
    show_message_line(state, Message{id, std::move(item)});
}

void show_directory_not_found(ProgramState& state, char drive, std::string_view path) {
    show_message(state, MessageId::directory_not_found,
                 std::string(1, drive) + ":" + std::string(trim_right(path)));
}

// The report line of a directory command, unless /NW is on.
void report(ProgramState& state, const ExecutionContext& context, CommandId command,
            ReportItems items) {
    // Only the report is silenced here: failure messages go through show_message and appear even
    // under /NW.
    if (context.has(SwitchId::no_warning)) return;
    show_line(state.screen, report_line(command, items));
}

// The path is read back from the drive table, so the line names the directory now current and not
// the operand as typed.
void report_current_directory(ProgramState& state, const ExecutionContext& context,
                              CommandId command, char drive) {
    ReportItems items;
    items.drive = drive;
    items.path = state.drives.current_directory(drive);
    report(state, context, command, items);
}

TreeOrder tree_order(const ExecutionContext& context) {
    // Size order wins when both switches are given.
    if (context.has(SwitchId::sort_size)) return TreeOrder::by_size;
    if (context.has(SwitchId::unsorted)) return TreeOrder::as_scanned;
    return TreeOrder::by_path;
}

// The scan of /TD from a directory of a drive, whose current directory stays as it was.
bool scan_from(ProgramState& state, char drive, const std::string& path) {
    show_line(state.screen, kPleaseWait);
    // The scan reads no keys, so nothing else would bring the line to the terminal first.
    state.backend->flush(state.screen);
    // Must be read before the change below: the scan starts from the drive's current directory, so
    // that directory is moved for the scan and put back afterwards.
    const std::string remembered = state.drives.current_directory(drive);
    if (path != "." && !make_current_directory(state, drive, path)) return false;
    // The empty path stands for the current directory, which is the requested one by now, or the
    // unchanged one for ".".
    const auto start = state.drives.resolve_directory(drive, "");
    if (start) {
        ProgressLine::Pass progress(state.progress, "Scan", 0, "directory");
        scan_tree(state.drives, *start, state.tree,
                  [&progress](std::size_t reached, std::string_view directory) {
                      progress.at_file(reached, directory);
                  });
    }
    (void)state.drives.change_directory(drive, remembered);
    // A start that could not be resolved still passes through the restore above, and false then
    // keeps run_tree from ordering or showing the table.
    return start.ok();
}

}  // namespace

bool make_current_directory(ProgramState& state, char drive, std::string_view path) {
    if (state.drives.select_drive(drive) == platform::DosStatus::ok &&
        state.drives.change_directory(drive, path) == platform::DosStatus::ok)
        return true;
    show_directory_not_found(state, drive, path);
    return false;
}

void show_left_out_line(ProgramState& state) {
    const std::string line = left_out_line(state.tree);
    if (line.empty()) return;
    // Set only when a line is really shown; an empty text leaves the run status alone.
    state.run_status.message_shown = true;
    show_line(state.screen, line);
}

void run_tree(ProgramState& state, ExecutionContext& context) {
    TreeTable& tree = state.tree;
    const char drive = context.input_drive;
    // An operand forces a new scan. Without one the tree already held is used again, and the root
    // is scanned only when there is none.
    if (!context.input.operand_empty || !tree.holds_tree()) {
        const std::string path = context.input.operand_empty ? "\\" : context.input.path;
        if (!scan_from(state, drive, path)) return;
    }
    // Done for a reused tree too, so a different sort switch takes effect without a rescan.
    order_tree(tree, tree_order(context));
    show_left_out_line(state);
    if (context.has(SwitchId::no_warning)) return;
    const TreeScreenOutcome outcome = show_tree_screen(state);
    switch (outcome.end) {
        case TreeScreenOutcome::End::done:
            return;
        case TreeScreenOutcome::End::cancelled:
            quit_command(state, context);
            return;
        case TreeScreenOutcome::End::change_directory:
            break;
    }
    // The choice indexes the table in the order set above. The drive is the tree's own, not the
    // command's: a tree kept from C: still leads to C: when the command now runs on D:.
    const std::string path = tree.directories[outcome.chosen].path;
    if (!make_current_directory(state, tree.drive, path)) return;
    report_current_directory(state, context, CommandId::tree, tree.drive);
}

void run_change_directory(ProgramState& state, ExecutionContext& context) {
    const char drive = context.input_drive;
    const std::string& path = context.input.path;
    if (path != "." && !make_current_directory(state, drive, path)) return;
    report_current_directory(state, context, CommandId::change_directory, drive);
}

void run_make_directory(ProgramState& state, ExecutionContext& context) {
    const char drive = context.input_drive;
    const std::string& path = context.input.path;
    // A directory that exists already, "." and ".." included, is refused as DOS refuses it.
    if (state.drives.resolve_directory(drive, path)) {
        show_message(state, MessageId::cannot_make_directory);
        return;
    }
    auto location = platform::locate(state.drives, drive, path);
    if (!location) {
        show_directory_not_found(state, drive, path);
        return;
    }
    switch (platform::make_directory(*location)) {
        case platform::DosStatus::ok: {
            ReportItems items;
            items.drive = drive;
            items.path = location->dos_path();
            report(state, context, CommandId::make_directory, items);
            return;
        }
        // Gets the same message as a directory that exists already.
        case platform::DosStatus::access_denied:
            show_message(state, MessageId::cannot_make_directory);
            return;
        default:
            show_directory_not_found(state, drive, path);
            return;
    }
}

void run_remove_directory(ProgramState& state, ExecutionContext& context) {
    const char drive = context.input_drive;
    const std::string path(trim_right(context.input_path));
    const auto directory = state.drives.resolve_directory(drive, path);
    if (directory && directory->is_root()) {
        show_line(state.screen, kSkippingRoot);
        return;
    }
    // Locates the resolved path rather than the typed one. A failed resolve passes its status on,
    // so the directory is not dereferenced.
    auto location = directory ? platform::locate(state.drives, drive, directory->dos_path)
                              : platform::Result<platform::Location>(directory.status());
    const platform::DosStatus status = location
                                           ? platform::remove_directory(state.drives, *location)
                                           : platform::DosStatus::path_not_found;
    switch (status) {
        case platform::DosStatus::ok: {
            ReportItems items;
            items.drive = drive;
            // The directory is present here: ok can only come from a location, and that needed a
            // resolved directory.
            items.path = directory->dos_path;
            report(state, context, CommandId::remove_directory, items);
            return;
        }
        case platform::DosStatus::access_denied:
            show_message(state, MessageId::directory_not_empty);
            return;
        case platform::DosStatus::path_not_found:
            show_directory_not_found(state, drive, path);
            return;
        default:
            show_message(state, MessageId::cannot_remove_current_directory);
            return;
    }
}

void run_make_volume_label(ProgramState& state, ExecutionContext& context) {
    const char drive = context.input_drive;
    std::string label(trim_right(context.parse.input_operand));
    // Drops a drive prefix, the drive being known already: "c:work" becomes "work", then "WORK". A
    // bare "c:" leaves nothing and is refused below before any label is created.
    if (label.size() >= 2 && label[1] == ':') label.erase(0, 2);
    for (char& c : label)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (label.empty() ||
        state.drives.create_volume_label(drive, label) != platform::DosStatus::ok) {
        show_message(state, MessageId::cannot_make_volume_label);
        return;
    }
    ReportItems items;
    items.drive = drive;
    // Reports the label as the drive now gives it, or the requested one when it cannot be read
    // back.
    items.label = state.drives.volume_label(drive).value_or(label);
    report(state, context, CommandId::make_volume_label, items);
}

}  // namespace tuvo
