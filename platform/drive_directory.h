// A directory of a drive held open, reached from the drive's root so that no
// symbolic link on the way leads outside the drive. The actions on entries
// (delete, rename, attributes, new and replaced outputs, new directories) act
// relative to such a handle, so a directory swapped for a link while a command
// runs sends nothing outside the drive: the swapped path simply cannot be
// reached, and the entry is seen as missing.
//
// Where the kernel has openat2, the path is resolved beneath the root
// (RESOLVE_BENEATH, which follows a link that stays inside the drive); a path
// through an absolute link inside the drive is resolved again from its
// canonical form, links refused. Elsewhere the canonical path is walked one
// component at a time with O_NOFOLLOW. A drive whose root is "/" holds
// everything: its directories are opened as named.
#pragma once

#include <string>

#include "platform/drives.h"
#include "platform/host_io.h"

namespace tuvo::platform {

// Whether links on the way to the directory are taken (when they stay inside the drive).
enum class LinksOnTheWay { inside_followed, refused };
// What the descriptor serves: the *at calls alone (O_PATH), or reading the directory too.
enum class DirectoryUse { act, read };
// How the path is walked: by the kernel where it can, or component by component (as on a
// kernel without openat2).
enum class DirectoryWalk { kernel, components };

class DriveDirectory {
  public:
    DriveDirectory() = default;

    // Opens `host_directory`, at or below the drive's root `root` (both absolute, the root
    // canonical). Invalid, errno set, when it cannot be reached without leaving the root.
    static DriveDirectory open(const std::string& root, const std::string& host_directory,
                               DirectoryUse use = DirectoryUse::act,
                               LinksOnTheWay links = LinksOnTheWay::inside_followed,
                               DirectoryWalk walk = DirectoryWalk::kernel);
    // Opens a resolved directory of a drive.
    static DriveDirectory open(const Drives& drives, const DosDirectory& directory,
                               DirectoryUse use = DirectoryUse::act);

    bool valid() const { return fd_.valid(); }
    int fd() const { return fd_.get(); }
    // Gives the descriptor up to the caller.
    host::UniqueFd release() { return std::move(fd_); }
    // The root of the drive it lies on.
    const std::string& root() const { return root_; }
    // Another directory of the same drive, opened from its root as `open` does.
    DriveDirectory open_other(const std::string& host_directory) const {
        return open(root_, host_directory);
    }

  private:
    DriveDirectory(host::UniqueFd fd, std::string root)
        : fd_(std::move(fd)), root_(std::move(root)) {}

    host::UniqueFd fd_;
    std::string root_;
};

}  // namespace tuvo::platform
