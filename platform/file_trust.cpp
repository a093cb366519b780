// The ownership check through fstat on the open descriptor, so that the file
// checked is the file that is read.
#include "platform/file_trust.h"

#include <sys/stat.h>
#include <unistd.h>

namespace tuvo::platform {

bool is_users_own(const DosFile& file) {
    struct stat st {};
    if (!file.is_open() || fstat(file.host_descriptor(), &st) != 0) return false;
    return st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace tuvo::platform
