// How a delete removes a file: to the Trash when the session sends deleted
// files there (platform/trash.h), else for good. When the Trash cannot take a
// file, the command asks once for its drive whether to delete for good, and
// keeps the drive's files when the answer is no: a delete meant for the Trash
// never removes a file for good unasked.
#pragma once

#include "files/per_file_loop.h"
#include "platform/location.h"

namespace tuvo {

enum class Removal {
    deleted,  // removed for good
    trashed,  // moved to the Trash
    kept,     // the Trash could not take it, and the user chose to keep it
    failed,   // neither: the caller reports the file as in use or not found
};

// Removes the located file of a delete.
Removal remove_deleted_file(FileTask& task, const platform::Location& file);

}  // namespace tuvo
