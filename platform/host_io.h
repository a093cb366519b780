// Internal to the platform layer: the small host helpers its modules share
// (descriptors, paths, extended attributes). Nothing outside platform/ includes it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace tuvo::platform::host {

// A file descriptor closed on destruction.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();
    // Closes the descriptor; false when close reported an error.
    bool reset();

  private:
    int fd_ = -1;
};

// Writes all of bytes to fd, past short writes and interruptions; false on an error (errno says
// which).
bool write_all(int fd, std::string_view bytes);

// "dir/name", with no doubled "/" when dir is "/".
std::string join(std::string_view directory, std::string_view name);
// The directory part of an absolute path ("/" for "/a" and "/").
std::string parent_of(std::string_view path);
// The last component of a path.
std::string_view last_component(std::string_view path);
// Whether anything (a dangling link included) has this name.
bool entry_exists(const std::string& path);
// The path with every link and "." and ".." resolved; nothing when it does not exist.
std::optional<std::string> canonical(const std::string& path);
// Whether a canonical path lies at or below a canonical root.
bool is_within(std::string_view real_path, std::string_view real_root);
// The process's file-creation mask (read without changing it).
mode_t current_umask();
// Renames `from` to `to` only when `to` does not exist: renameat2 with RENAME_NOREPLACE,
// where the file system lacks it link and unlink, as a last resort a checked rename.
// 0 on success, else an errno value (EEXIST when `to` exists).
int rename_without_replacing(const std::string& from, const std::string& to);
// The same for names relative to open directories (or AT_FDCWD).
int rename_without_replacing_at(int from_directory, const char* from, int to_directory,
                                const char* to);

// An extended attribute read: found (value filled), absent, or no support on the file system.
enum class XattrRead { found, absent, unsupported, failed };
// The file an extended attribute call works on: a descriptor, or else a path (links followed).
// A read may also name the entry `entry` of the open directory `directory`: where the kernel
// can read an attribute that way, the path is not walked again.
struct XattrTarget {
    int fd = -1;
    const char* path = nullptr;
    int directory = -1;
    const char* entry = nullptr;
};
XattrRead get_xattr(XattrTarget target, const char* name, std::string& value);
// Sets an attribute; errno is left by a failure.
bool set_xattr(XattrTarget target, const char* name, std::string_view value);
// Removes an attribute (absent counts as removed).
bool remove_xattr(XattrTarget target, const char* name);
// Whether errno after an extended attribute call means "not supported here".
bool xattr_unsupported_errno(int error);

}  // namespace tuvo::platform::host
