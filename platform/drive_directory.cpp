// Directories opened beneath a drive's root: openat2 where the kernel has it,
// else a walk of the canonical path refusing links.
#include "platform/drive_directory.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>

namespace tuvo::platform {
namespace {

// The path below the root ("." for the root itself); nothing when it lies elsewhere.
std::optional<std::string> below(const std::string& root, const std::string& path) {
    if (path == root) return ".";
    if (root == "/") {
        if (path.size() < 2 || path.front() != '/') return std::nullopt;
        return path.substr(1);
    }
    if (path.size() <= root.size() + 1 || path.compare(0, root.size(), root) != 0 ||
        path[root.size()] != '/') {
        return std::nullopt;
    }
    return path.substr(root.size() + 1);
}

int descriptor_flags(DirectoryUse use) {
    return (use == DirectoryUse::act ? O_PATH : O_RDONLY) | O_DIRECTORY | O_CLOEXEC;
}

// openat2 beneath `base`; -1 with errno set on failure.
int open_beneath(int base, const std::string& relative, int flags, std::uint64_t resolve) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS | resolve;
    return static_cast<int>(syscall(SYS_openat2, base, relative.c_str(), &how, sizeof how));
}

// Whether a failed openat2 means that the kernel (or a sandbox around the process) lacks it.
bool kernel_lacks_openat2(int error) {
    return error == ENOSYS || error == EPERM || error == E2BIG;
}

// Walks `relative` from `base` one component at a time, refusing every link.
host::UniqueFd walk_components(int base, std::string_view relative, DirectoryUse use) {
    host::UniqueFd fd(openat(base, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    while (fd.valid() && !relative.empty()) {
        const std::size_t slash = relative.find('/');
        const std::string component(relative.substr(0, slash));
        relative.remove_prefix(slash == std::string_view::npos ? relative.size() : slash + 1);
        if (component.empty() || component == ".") continue;
        if (component == "..") {
            errno = EXDEV;
            return {};
        }
        fd = host::UniqueFd(
            openat(fd.get(), component.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    if (!fd.valid() || use == DirectoryUse::act) return fd;
    return host::UniqueFd(openat(fd.get(), ".", descriptor_flags(use)));
}

}  // namespace

DriveDirectory DriveDirectory::open(const std::string& root, const std::string& host_directory,
                                    DirectoryUse use, LinksOnTheWay links, DirectoryWalk walk) {
    const int flags = descriptor_flags(use);
    if ((root.empty() || root == "/") && links == LinksOnTheWay::inside_followed) {
        // Nothing lies outside the host's root.
        return {host::UniqueFd(::open(host_directory.c_str(), flags)), root};
    }
    const std::string drive_root = root.empty() ? "/" : root;
    const std::optional<std::string> relative = below(drive_root, host_directory);
    if (!relative) {
        errno = EXDEV;
        return {};
    }
    const host::UniqueFd base(::open(drive_root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!base.valid()) return {};
    const std::uint64_t no_links = links == LinksOnTheWay::refused ? RESOLVE_NO_SYMLINKS : 0;
    if (walk == DirectoryWalk::kernel) {
        const int fd = open_beneath(base.get(), *relative, flags, no_links);
        if (fd >= 0) return {host::UniqueFd(fd), root};
        const int error = errno;
        if (!kernel_lacks_openat2(error)) {
            if (links == LinksOnTheWay::refused || (error != EXDEV && error != ELOOP)) return {};
            // An absolute link that leads inside the drive: its canonical path, links refused
            // (a link swapped in since then is refused too).
            const auto real = host::canonical(host_directory);
            const auto real_relative = real ? below(drive_root, *real) : std::nullopt;
            if (!real_relative) {
                errno = error;
                return {};
            }
            return {host::UniqueFd(
                        open_beneath(base.get(), *real_relative, flags, RESOLVE_NO_SYMLINKS)),
                    root};
        }
    }
    if (links == LinksOnTheWay::refused) {
        return {walk_components(base.get(), *relative, use), root};
    }
    const auto real = host::canonical(host_directory);
    const auto real_relative = real ? below(drive_root, *real) : std::nullopt;
    if (!real_relative) {
        errno = real ? EXDEV : ENOENT;
        return {};
    }
    return {walk_components(base.get(), *real_relative, use), root};
}

DriveDirectory DriveDirectory::open(const Drives& drives, const DosDirectory& directory,
                                    DirectoryUse use) {
    return open(drives.host_root(directory.drive), directory.host_path, use);
}

}  // namespace tuvo::platform
