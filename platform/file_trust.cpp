// The ownership check through fstat on the open descriptor, so that the file
// checked is the file that is read.
#include "platform/file_trust.h"

#include <sys/stat.h>
#include <unistd.h>

namespace tuvo::platform {

bool is_users_own(const DosFile& file) {
    return !why_not_users_own(file);
}

std::optional<std::string> why_not_users_own(const DosFile& file) {
    struct stat st {};
    if (!file.is_open() || fstat(file.host_descriptor(), &st) != 0) return "cannot be checked";
    if (st.st_uid != geteuid()) return "belongs to another user";
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "may be written by group or others";
    return std::nullopt;
}

}  // namespace tuvo::platform
