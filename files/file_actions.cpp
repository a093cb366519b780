// /MF, /AC, /AS and /RF, one file at a time.
#include "files/file_actions.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "files/per_file_loop.h"
#include "platform/attributes.h"
#include "platform/dos_names.h"
#include "platform/file_ops.h"
#include "platform/safe_output.h"
#include "screen/progress_line.h"

namespace tuvo {

namespace {

// The attribute bits of the letters given to /AC and /AS.
struct AttributeLetter {
    char letter;
    std::uint8_t bit;
};
// The /AC and /AS letters are both looked up here. A letter added to this table also needs its bit
// in the changeable masks used by change_attributes, or the mask drops it again.
constexpr std::array<AttributeLetter, 5> kAttributeLetters{{
    {'N', platform::attribute::kNetwork},
    {'R', platform::attribute::kReadOnly},
    {'H', platform::attribute::kHidden},
    {'S', platform::attribute::kSystem},
    {'A', platform::attribute::kArchive},
}};

// ORs together the bits of the letters found in the table. Order and repetition make no
// difference, a letter missing from the table adds nothing, and an empty text gives 0: "RHR" gives
// the read-only and hidden bits.
std::uint8_t attribute_bits(std::string_view letters) {
    std::uint8_t bits = 0;
    for (const char letter : letters) {
        for (const AttributeLetter& known : kAttributeLetters) {
            if (known.letter == letter) bits = static_cast<std::uint8_t>(bits | known.bit);
        }
    }
    return bits;
}

// Tries a plain rename first and copies when that answers not_same_device. A failure ends the work
// on this file but lets the loop go on to the next; quit is returned when a break stops the copy.
ActionOutcome move_file(FileTask& task) {
    if (!derive_output(task)) return ActionOutcome::next_file;
    const auto from = locate_current(task);
    if (!from) {
        report_not_found(task, task.file.full_specification());
        return ActionOutcome::next_file;
    }
    const std::string& directory = task.context.output_directory;
    // The name starts with the drive letter and colon, so DosName gets the text from the third
    // character on; substr would throw on a name shorter than two characters.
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
        // The callback answers true to stop the copy. Keeping that answer in stopped lets the code
        // below tell a break from an input or output failure.
        status = platform::move_by_copying(*from, *to, buffer, [&](std::uint64_t moved) {
            progress.advance(moved);
            stopped = task.state.keyboard.break_requested();
            return stopped;
        });
        // A break ends the whole command, so it is handled before the status is looked at; a full
        // disk ends the work on this file alone.
        if (stopped) {
            cancel_command(task);
            return ActionOutcome::quit;
        }
        if (status == platform::DosStatus::disk_full) {
            show_task_message(task, Message{MessageId::write_error, ""});
            return ActionOutcome::next_file;
        }
    }
    // The status can come from locating the target, from the rename or from the copy, so a
    // finished copy is reported just like a rename.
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

// Reads the attribute byte, changes the chosen bits and writes it back. A failed location is
// passed on as a failed Result, so that one test covers both locating and reading.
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
        // With R and H given and a file that has R and A, setting gives R, H and A, and clearing
        // leaves A. The mask then drops bits outside the changeable set, even those just read from
        // the file. The arithmetic is done in int, hence the cast.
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
    // A rename stays on the file's own drive, whichever drive the derived name carries.
    task.output_name[0] = task.file.drive;
    const auto new_name =
        platform::DosName::from_normalized(std::string_view(task.output_name).substr(2));
    // This starting value stands when a label's new name is no valid DosName or the new name can't
    // be located, so both cases end in the output_file_exists message.
    platform::DosStatus status = platform::DosStatus::access_denied;
    // A volume label is replaced through the drive table instead of being renamed as a directory
    // entry, and entry_added is not called for it.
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
    // A FileAction receives just the task, so the lambda fixes the direction: false clears, true
    // sets.
    run_with(state, context, [](FileTask& task) { return change_attributes(task, false); });
}

void run_set_attributes(ProgramState& state, ExecutionContext& context) {
    run_with(state, context, [](FileTask& task) { return change_attributes(task, true); });
}

void run_rename_files(ProgramState& state, ExecutionContext& context) {
    run_with(state, context, rename_file);
}

}  // namespace tuvo
