// The freedesktop.org Trash: moves an entry, given its open directory and its
// name, into the Trash every desktop's file manager, gio and trash-cli read,
// or says why it cannot. The home trash ($XDG_DATA_HOME/Trash) takes entries
// on its own file system; an entry on another file system goes to that file
// system's top directory: $topdir/.Trash/$uid when the administrator made a
// sticky, unlinked .Trash there, else $topdir/.Trash-$uid. The info file
// (info/NAME.trashinfo, created exclusively) is written before the entry is
// renamed into files/, and removed again when the rename fails, so no entry
// is ever in the Trash without the record of where it came from.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/location.h"

namespace tuvo::platform {

// Where the Trash lives for this user.
struct TrashSettings {
    // $XDG_DATA_HOME, or else $HOME/.local/share; nothing when neither is an absolute path.
    std::optional<std::string> data_home;
    uid_t uid = 0;
};

// The settings of the running process, from its environment and user id.
TrashSettings trash_settings();

enum class TrashOutcome {
    moved,        // the entry is in the Trash
    unavailable,  // no Trash can take it (the entry is where it was)
    missing,      // no entry of that name
    refused,      // a delete would be refused too: a directory, a read-only file
};

struct TrashResult {
    TrashOutcome outcome = TrashOutcome::unavailable;
    std::string reason;           // why not, when not moved
    std::string trash_directory;  // the Trash used (absolute host path), when moved
    std::string trashed_name;     // its name under files/ and info/ (without .trashinfo)
};

// Moves `name` of the open directory `directory` (or, with AT_FDCWD, the path `name`) to the
// Trash.
TrashResult move_to_trash(int directory, std::string_view name, const TrashSettings& settings);

// Moves a located file to the Trash; refused for what delete_file refuses (file_ops.h).
TrashResult trash_file(const Location& file, const TrashSettings& settings);

// A host path as the info file's Path holds it: every byte outside the URL-unreserved set
// (letters, digits, "-_.!~*'()") and "/" written %XX.
std::string trash_path_escaped(std::string_view path);

}  // namespace tuvo::platform
