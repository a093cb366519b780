// The delete's choice between the Trash and removal for good, and the
// question when the Trash of a drive cannot be used.
#include "files/trash_delete.h"

#include <string>

#include "platform/file_ops.h"
#include "platform/trash.h"

namespace tuvo {
namespace {

Removal delete_for_good(const platform::Location& file) {
    return platform::delete_file(file) == platform::DosStatus::ok ? Removal::deleted
                                                                  : Removal::failed;
}

// Whether the files of the drive may be deleted for good, asked the first time the drive's
// Trash refuses one in this command.
bool may_delete_for_good(FileTask& task) {
    const char drive = task.file.drive;
    std::string& yes = task.context.drives_deleting_for_good;
    std::string& no = task.context.drives_keeping_files;
    if (yes.find(drive) != std::string::npos) return true;
    if (no.find(drive) != std::string::npos) return false;
    const Key key = ask_task_key(
        task, std::string("Trash not available on ") + drive + ": - delete for good? Y/N");
    const bool answer = key.is('Y') || key.is('y');
    (answer ? yes : no) += drive;
    return answer;
}

}  // namespace

Removal remove_deleted_file(FileTask& task, const platform::Location& file) {
    if (!task.state.deletes_to_trash) return delete_for_good(file);
    switch (platform::trash_file(file, platform::trash_settings()).outcome) {
        case platform::TrashOutcome::moved:
            return Removal::trashed;
        case platform::TrashOutcome::missing:
        case platform::TrashOutcome::refused:
            return Removal::failed;
        case platform::TrashOutcome::unavailable:
            break;
    }
    return may_delete_for_good(task) ? delete_for_good(file) : Removal::kept;
}

}  // namespace tuvo
