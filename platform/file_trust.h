// Whether a file is the user's own: owned by the user running TUVO and not
// writable by its group or by others. Start-up command files are run only then,
// so that a directory someone else can write to never runs their commands.
#pragma once

#include <optional>
#include <string>

#include "platform/dos_file.h"

namespace tuvo::platform {

// Whether an open file belongs to the running user and no one else may write to it.
bool is_users_own(const DosFile& file);

// Why an open file is not the user's own ("belongs to another user", "may be
// written by group or others"); nothing when it is.
std::optional<std::string> why_not_users_own(const DosFile& file);

}  // namespace tuvo::platform
