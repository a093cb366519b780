// The shared host helpers: descriptors, path text, the umask, extended attributes.
#include "platform/host_io.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace tuvo::platform::host {

// Wraps Linux calls for descriptors, paths, renames and extended attributes, turning their
// outcomes into plain return values. A UniqueFd is the one owner of its descriptor, with -1 for
// none: moves pass it on through release, while assignment and destruction give it up through
// reset. Renaming starts with a single atomic call and steps down to weaker means only where the
// file system or kernel lacks the better one. Attribute reads choose their route in read_xattr,
// and get_xattr then sorts the errno it leaves into the four XattrRead outcomes.
UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far would leak if it were overwritten; the self-check above keeps
        // an object moved onto itself from closing it.
        reset();
        fd_ = other.release();
    }
    return *this;
}

int UniqueFd::release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

bool UniqueFd::reset() {
    if (fd_ < 0) return true;
    int result = ::close(fd_);
    // Cleared whatever close reported: Linux frees the number even on an error, so a second close
    // could hit a descriptor opened since. For the same reason EINTR counts as closed below.
    fd_ = -1;
    return result == 0 || errno == EINTR;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // After a short write only the rest is sent again: of 10 bytes with 4 taken, the last 6 go
        // into the next round.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string join(std::string_view directory, std::string_view name) {
    std::string path(directory);
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

std::string parent_of(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    // For "/a" the slash is at 0 and the part before it would be empty, so the root is named
    // outright; "/a/b" gives "/a".
    if (slash == std::string_view::npos || slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string_view last_component(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool entry_exists(const std::string& path) {
    struct stat st {};
    return fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

std::optional<std::string> canonical(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return std::nullopt;
    std::string result(resolved);
    // With a null buffer realpath allocates its result with malloc, so it is freed here once
    // copied.
    std::free(resolved);
    return result;
}

bool is_within(std::string_view real_path, std::string_view real_root) {
    if (real_root == "/") return true;
    if (real_path.substr(0, real_root.size()) != real_root) return false;
    // A common prefix is not enough: "/home/ab" starts with "/home/a" but goes on with "b", not
    // "/", and so lies outside. The root "/" is handled first because its own slash would make
    // this test fail.
    return real_path.size() == real_root.size() || real_path[real_root.size()] == '/';
}

mode_t current_umask() {
    // The umask call can only tell the mask by setting a new one, which would touch files other
    // threads create meanwhile; the kernel's status text gives it without that.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            // The 6 skips "Umask:", strtoul passes over the blanks, and base 8 reads "0022" as 18,
            // the same as 022.
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
        }
    }
    return 022;
}

int rename_without_replacing(const std::string& from, const std::string& to) {
    return rename_without_replacing_at(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str());
}

int rename_without_replacing_at(int from_directory, const char* from, int to_directory,
                                const char* to) {
    if (renameat2(from_directory, from, to_directory, to, RENAME_NOREPLACE) == 0) return 0;
    // These errors mean that the call or its flag is not supported here; anything else, EEXIST
    // included, is the final answer.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP) {
        return errno;
    }
    struct stat st {};
    if (fstatat(from_directory, from, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    // Directories cannot be hard-linked, so they go straight to the checked rename. For other
    // entries linkat itself refuses a taken name, with no gap between check and action.
    if (!S_ISDIR(st.st_mode)) {
        if (linkat(from_directory, from, to_directory, to, 0) == 0) {
            if (unlinkat(from_directory, from, 0) == 0) return 0;
            // Kept before the new name is taken back, since that unlinkat may change errno; the
            // caller gets the reason the old name stayed.
            int error = errno;
            (void)unlinkat(to_directory, to, 0);
            return error;
        }
        if (errno == EEXIST) return EEXIST;
    }
    // Check and rename are two separate calls, unlike the steps above, so this is reached only
    // when neither of them could do the work.
    if (fstatat(to_directory, to, &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    return renameat(from_directory, from, to_directory, to) == 0 ? 0 : errno;
}

bool xattr_unsupported_errno(int error) {
    return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

namespace {

#if !defined(SYS_getxattrat) && (defined(__x86_64__) || defined(__aarch64__))
constexpr long kGetxattratCall = 464;  // the same number on both since Linux 6.13
#elif defined(SYS_getxattrat)
constexpr long kGetxattratCall = SYS_getxattrat;
#else
constexpr long kGetxattratCall = -1;
#endif

// The argument block of getxattrat.
struct XattrArguments {
    // The buffer's address as an integer. The kernel reads this block by its layout, so the order
    // and widths of the fields are fixed.
    std::uint64_t value;
    std::uint32_t size;
    std::uint32_t flags;
};

long read_at_directory(int directory, const char* entry, const char* name, void* value,
                       std::size_t size) {
    XattrArguments arguments{reinterpret_cast<std::uintptr_t>(value),
                             static_cast<std::uint32_t>(size), 0};
    // syscall returns -1 and sets errno as the library wrappers do, so callers treat both alike.
    // The 0 after the entry means no flags: links are followed, as getxattr does.
    return syscall(kGetxattratCall, directory, entry, 0, name, &arguments, sizeof arguments);
}

// Whether the kernel reads attributes relative to a directory: older kernels lack the call,
// and a sandbox may refuse calls it does not know (EPERM), so only a plain answer counts.
bool reads_at_directory() {
    // Probed once per process, at the first call; later calls reuse the answer.
    static const bool supported = [] {
        if (kGetxattratCall < 0) return false;
        char probe[1];
        // A size of 0 asks only for the length, so nothing is stored in the probe. ENODATA counts
        // as support because the kernel had to understand the call to find the attribute missing.
        return read_at_directory(AT_FDCWD, "/", "user.tuvo.probe", probe, 0) >= 0 ||
               errno == ENODATA || errno == ENOTSUP || errno == EOPNOTSUPP;
    }();
    return supported;
}

ssize_t read_xattr(XattrTarget target, const char* name, void* value, std::size_t size) {
    // An open descriptor wins over the names, then the directory entry, and the path comes last.
    if (target.fd >= 0) return fgetxattr(target.fd, name, value, size);
    if (target.directory >= 0 && target.entry != nullptr && reads_at_directory()) {
        return static_cast<ssize_t>(
            read_at_directory(target.directory, target.entry, name, value, size));
    }
    return getxattr(target.path, name, value, size);
}

}  // namespace

XattrRead get_xattr(XattrTarget target, const char* name, std::string& value) {
    char buffer[256];
    ssize_t length = read_xattr(target, name, buffer, sizeof buffer);
    // The value is longer than the buffer. One of 300 bytes takes three calls: this failed one,
    // one that returns 300, and one that fills the resized string.
    if (length < 0 && errno == ERANGE) {
        ssize_t needed = read_xattr(target, name, nullptr, 0);
        if (needed >= 0) {
            value.resize(static_cast<std::size_t>(needed));
            length = read_xattr(target, name, value.data(), value.size());
            if (length >= 0) {
                // The value may have shrunk between the two calls, so the length really read
                // counts. Had it grown, the read fails with ERANGE again and ends below as failed.
                value.resize(static_cast<std::size_t>(length));
                return XattrRead::found;
            }
        }
    }
    if (length < 0) {
        if (errno == ENODATA) return XattrRead::absent;
        if (xattr_unsupported_errno(errno)) return XattrRead::unsupported;
        // Special files refuse user attributes with EPERM: for them none is stored.
        if (errno == EPERM) return XattrRead::unsupported;
        return XattrRead::failed;
    }
    value.assign(buffer, static_cast<std::size_t>(length));
    return XattrRead::found;
}

bool set_xattr(XattrTarget target, const char* name, std::string_view value) {
    // Only the descriptor or the path is used for a change; a target that gives just a directory
    // and an entry is not enough here or in remove_xattr.
    int result = target.fd >= 0 ? fsetxattr(target.fd, name, value.data(), value.size(), 0)
                                : setxattr(target.path, name, value.data(), value.size(), 0);
    return result == 0;
}

bool remove_xattr(XattrTarget target, const char* name) {
    int result = target.fd >= 0 ? fremovexattr(target.fd, name) : removexattr(target.path, name);
    return result == 0 || errno == ENODATA;
}

}  // namespace tuvo::platform::host
