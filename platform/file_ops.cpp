// Entry operations. A rename never replaces its target, and a directory that
// holds a drive's root is not renamed away from under that drive.
#include "platform/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/attributes.h"
#include "platform/drive_directory.h"
#include "platform/host_io.h"

namespace tuvo::platform {
DosStatus delete_file(const Location& file) {
    const auto at = file.at();
    if (!at) return DosStatus::other;
    struct stat st {};
    // The entry itself is examined, not a link's target, so a link to a directory passes the
    // directory test below and is unlinked.
    if (fstatat(at->directory, at->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return DosStatus::other;
    if (S_ISDIR(st.st_mode)) return DosStatus::access_denied;
    // The host decides an unlink by the directory's permissions, not the file's, so a read-only
    // file has to be refused here: mode 0444 is denied, 0644 goes on.
    if (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0) return DosStatus::access_denied;
    // An entry that vanished since the check above is answered like one that was never there.
    if (unlinkat(at->directory, at->name.c_str(), 0) != 0)
        return errno == ENOENT ? DosStatus::other : status_from_last_error();
    return DosStatus::ok;
}

bool is_symbolic_link(const Location& entry) {
    const auto at = entry.at();
    struct stat st {};
    return at && fstatat(at->directory, at->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISLNK(st.st_mode);
}

DosStatus rename_entry(Drives& drives, const Location& from, Location& to) {
    if (!from.exists()) return DosStatus::other;
    if (from.drive != to.drive) return DosStatus::not_same_device;
    if (to.exists()) return DosStatus::access_denied;
    SourceName source{from.host_name, from.name};
    std::string host_name = choose_host_name(to.name, &source);
    const auto old_at = from.at();
    if (!old_at) return DosStatus::other;
    const auto new_at = to.at(host_name);
    if (!new_at) return DosStatus::path_not_found;
    // Both paths are worked out before the rename, since the drive table needs the old one
    // afterwards to correct its current directories.
    std::string old_path = from.host_path();
    std::string new_path = host::join(to.host_directory, host_name);
    struct stat st {};
    // Links are followed here, unlike in delete_file, so a link to a directory counts as a
    // directory in the two drive table steps below.
    bool directory =
        fstatat(old_at->directory, old_at->name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
    if (directory && drives.holds_drive_root(old_path)) return DosStatus::access_denied;
    // The call returns an errno value, 0 for success, so it is mapped directly instead of being
    // read from errno.
    if (int error = host::rename_without_replacing_at(old_at->directory, old_at->name.c_str(),
                                                      new_at->directory, new_at->name.c_str());
        error != 0) {
        return status_from_errno(error);
    }
    // The target location changes only after the rename has succeeded; a failure leaves the
    // caller's copy as it was.
    to.host_name = host_name;
    to.outside_drive = from.outside_drive;
    if (directory) drives.directory_renamed(old_path, new_path);
    return DosStatus::ok;
}

DosStatus make_directory(Location& directory) {
    if (directory.exists()) return DosStatus::access_denied;
    std::string host_name = choose_host_name(directory.name, nullptr);
    const auto at = directory.at(host_name);
    if (!at) return DosStatus::path_not_found;
    // The process's umask takes its bits out of 0777: with umask 022 the directory gets mode 0755.
    if (mkdirat(at->directory, at->name.c_str(), 0777) != 0) return status_from_last_error();
    directory.host_name = host_name;
    return DosStatus::ok;
}

DosStatus remove_directory(const Drives& drives, const Location& directory) {
    if (!directory.exists()) return DosStatus::path_not_found;
    const std::string path = directory.host_path();
    // The parent is reached from the drive's root with links refused, which covers each directory
    // on the way; the last component is checked separately by the fstatat below.
    const DriveDirectory parent =
        DriveDirectory::open(drives.host_root(directory.drive), directory.host_directory,
                             DirectoryUse::act, LinksOnTheWay::refused);
    if (!parent.valid()) return DosStatus::path_not_found;
    struct stat st {};
    if (fstatat(parent.fd(), directory.host_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(st.st_mode)) {
        return DosStatus::path_not_found;
    }
    // This must come before the removal, because Linux lets an empty directory be removed even
    // while it is a process's working directory.
    if (drives.directory_in_use(path)) return DosStatus::current_directory;
    if (unlinkat(parent.fd(), directory.host_name.c_str(), AT_REMOVEDIR) != 0) {
        // POSIX allows EEXIST as well as ENOTEMPTY for a directory that still has entries; other
        // errors take the common mapping.
        return errno == EEXIST ? DosStatus::access_denied : status_from_last_error();
    }
    return DosStatus::ok;
}

DosStatus set_modification_time(const Location& entry, Timestamp time) {
    // utimensat below follows links, so an entry marked as outside the drive is refused before its
    // target could be touched.
    if (!entry.exists() || entry.outside_drive) return DosStatus::other;
    const auto at = entry.at();
    if (!at) return DosStatus::other;
    // The first element is the access time, which UTIME_OMIT leaves unchanged; the second is the
    // modification time.
    timespec times[2] = {{0, UTIME_OMIT},
                         {static_cast<time_t>(time.seconds), static_cast<long>(time.nanoseconds)}};
    if (utimensat(at->directory, at->name.c_str(), times, 0) != 0) {
        return status_from_last_error();
    }
    return DosStatus::ok;
}

}  // namespace tuvo::platform
