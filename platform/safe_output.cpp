// Replacement files, append guards, the metadata of copies and moves by copying.
#include "platform/safe_output.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/file_transfer.h"
#include "platform/host_io.h"
#include "platform/stored_attributes.h"

namespace tuvo::platform {
namespace {

constexpr std::string_view kTemporaryPrefix = ".tuvo-tmp-";
constexpr std::string_view kNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Tries at a free temporary name before giving up.
constexpr int kTemporaryNameTries = 32;
// A move by copying looks at `stop` after this many bytes.
constexpr std::size_t kMoveChunk = 1 << 20;

// A file made here has no stored attributes, so it reads as archived already:
// closing it need not mark it written.
constexpr bool kFreshFileIsArchived = false;

bool copied_attribute(std::string_view name) {
    return name != stored::kDosAttribName && name.rfind("user.tuvo.", 0) != 0 &&
           name != "system.posix_acl_access";
}

// Whether a failed O_TMPFILE open means that the file system cannot make files without a name.
bool nameless_unsupported(int error) {
    return error == EOPNOTSUPP || error == ENOTSUP || error == EISDIR || error == EINVAL;
}

// The mode a new copy is created with, before the umask (which the kernel applies, as
// for any new file): the owner may always read and write it, group and others only
// what they had of the input; the input's execute bits are kept.
mode_t creation_mode(const FileFacts* input) {
    if (input == nullptr) return 0666;
    return (0666 | (input->mode & 0111)) & (input->mode | 0700);
}

// A temporary name for an entry of a directory (one that nothing is likely to hold).
std::string temporary_name() {
    unsigned char random[8] = {};
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        const auto seed = static_cast<unsigned long>(getpid()) ^
                          static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(&random));
        for (std::size_t i = 0; i < sizeof random; ++i)
            random[i] = static_cast<unsigned char>(seed >> (i * 5));
    }
    std::string name(kTemporaryPrefix);
    for (const unsigned char byte : random)
        name.push_back(kNameCharacters[byte % kNameCharacters.size()]);
    return name;
}

// Gives a file without a name the name `path` in the open `directory` (0, or an errno value:
// EEXIST when taken).
int link_nameless(int fd, int directory, const std::string& path) {
    // The descriptor itself where the kernel lets this process link it (no path to walk),
    // else through /proc.
    if (linkat(fd, "", directory, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno == EEXIST) return errno;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, self.c_str(), directory, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    return errno;
}

// A private file under a fresh temporary name in the directory (its name in `name`).
host::UniqueFd create_temporary(int directory, std::string& name) {
    for (int tries = 0; tries < kTemporaryNameTries; ++tries) {
        name = temporary_name();
        const int fd = openat(directory, name.c_str(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return host::UniqueFd(fd);
    }
    return {};
}

// The directory an output goes to: the one its locator holds, else (a directory on no drive)
// opened by its path.
std::shared_ptr<const DriveDirectory> directory_of(const Location& output) {
    if (output.directory_handle != nullptr) return output.directory_handle;
    return std::make_shared<const DriveDirectory>(DriveDirectory::open("", output.host_directory));
}

// Copies the whole of `input` into `output`, holes kept, and cuts the output at its end.
DosStatus copy_whole(const DosFile& input, DosFile& output, const FileFacts& facts,
                     std::span<char> buffer, const std::function<bool(std::uint64_t)>& stop) {
    FileTransfer transfer(input, output);
    transfer.keep_holes(facts);
    std::uint64_t position = 0;
    switch (transfer.move_all(position, kMoveChunk, buffer, [&] { return stop(position); })) {
        case TransferEnd::done:
            break;
        case TransferEnd::write_error:
            return DosStatus::disk_full;
        case TransferEnd::read_error:
        case TransferEnd::stopped:
            return DosStatus::other;
    }
    return output.set_size(position);
}

}  // namespace

ReplacementFile::ReplacementFile(Location output, std::string host_name,
                                 std::shared_ptr<const DriveDirectory> target_directory,
                                 std::string target_name, bool replacing, DosFile file)
    : output_(std::move(output)),
      host_name_(std::move(host_name)),
      target_directory_(std::move(target_directory)),
      target_name_(std::move(target_name)),
      replacing_(replacing),
      pending_(true),
      file_(std::move(file)) {}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : output_(std::move(other.output_)),
      host_name_(std::move(other.host_name_)),
      target_directory_(std::move(other.target_directory_)),
      target_name_(std::move(other.target_name_)),
      replacing_(other.replacing_),
      pending_(other.pending_),
      temporary_name_(std::move(other.temporary_name_)),
      file_(std::move(other.file_)) {
    other.pending_ = false;
    other.temporary_name_.clear();
}

ReplacementFile::~ReplacementFile() {
    abandon();
}

Result<ReplacementFile> ReplacementFile::begin(const Location& output, const SourceName* source,
                                               const FileFacts* input, NewOutput kind) {
    if (output.outside_drive) return DosStatus::other;
    std::string host_name = output.host_name;
    const bool replacing = output.exists();
    if (!replacing) host_name = choose_host_name(output.name, source);
    std::shared_ptr<const DriveDirectory> directory = directory_of(output);
    if (!directory->valid()) return DosStatus::path_not_found;
    std::string target = host_name;
    struct stat old {};
    if (replacing) {
        struct stat link {};
        if (fstatat(directory->fd(), target.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0)
            return status_from_last_error();
        if (S_ISDIR(link.st_mode)) return DosStatus::access_denied;
        if (S_ISLNK(link.st_mode)) {
            // Written where the link leads, reached from the drive's root as any output; a
            // link that leads nowhere, or out of the drive, is not written through.
            std::optional<std::string> resolved = host::canonical(output.host_path());
            if (!resolved) return DosStatus::access_denied;
            directory = std::make_shared<const DriveDirectory>(
                directory->open_other(host::parent_of(*resolved)));
            if (!directory->valid()) return DosStatus::access_denied;
            target = std::string(host::last_component(*resolved));
        }
        if (fstatat(directory->fd(), target.c_str(), &old, 0) != 0 || !S_ISREG(old.st_mode)) {
            return DosStatus::access_denied;
        }
    }
    // A replaced output keeps its mode, a moved file its input's; both are given exactly
    // below. A new copy takes its mode at creation, the umask applied.
    const bool exact_mode = replacing || (input != nullptr && kind == NewOutput::moved);
    const mode_t mode = replacing    ? (old.st_mode & 07777)
                        : exact_mode ? static_cast<mode_t>(input->mode)
                                     : creation_mode(input);
    std::string temporary;
    constexpr int kNameless = O_TMPFILE | O_RDWR | O_CLOEXEC;
    const mode_t first_mode = exact_mode ? 0600 : mode;
    host::UniqueFd fd(openat(directory->fd(), ".", kNameless, first_mode));
    if (!fd.valid()) {
        if (!nameless_unsupported(errno)) return status_from_last_error();
        fd = create_temporary(directory->fd(), temporary);
        if (!fd.valid()) return status_from_last_error();
    }
    const int descriptor = fd.get();
    ReplacementFile file(output, std::move(host_name), std::move(directory), std::move(target),
                         replacing, DosFile(std::move(fd), kFreshFileIsArchived));
    file.temporary_name_ = std::move(temporary);
    // Owner and group first (a change of owner clears the set-ID bits), then the mode,
    // both before a byte is written. Ownership is given where the process may give it.
    if (replacing) {
        (void)!fchown(descriptor, old.st_uid, old.st_gid);
    } else if (exact_mode) {
        (void)!fchown(descriptor, input->owner, input->group);
    }
    if (exact_mode || !file.temporary_name_.empty()) {
        // A temporary name is made private: a new copy under one gets its mode here.
        const mode_t given = exact_mode ? mode : mode & ~host::current_umask();
        if (fchmod(descriptor, given) != 0) return status_from_last_error();
    }
    return file;
}

Result<ReplacementFile> ReplacementFile::begin_append(const Location& output,
                                                      const DosFile& present,
                                                      std::span<char> buffer) {
    auto begun = begin(output);
    // A writable output in a directory that takes no new file is still appended to.
    if (!begun) {
        return begun.status() == DosStatus::access_denied ? DosStatus::not_same_device
                                                          : begun.status();
    }
    DosFile& copy = begun->file();
    if (ioctl(copy.host_descriptor(), FICLONE, present.host_descriptor()) != 0) {
        if (present.size_at_open() > kLargestCopiedAppend) return DosStatus::not_same_device;
        const DosStatus copied = copy_whole(present, copy, present.facts_at_open(), buffer,
                                            [](std::uint64_t) { return false; });
        if (copied != DosStatus::ok) return copied;
    }
    (void)copy_metadata(present, copy, Metadata::moved);
    return begun;
}

DosStatus ReplacementFile::link_in() {
    const int fd = file_.host_descriptor();
    if (!replacing_) {
        if (const int error = link_nameless(fd, target_at(), target_name_); error != 0) {
            return status_from_errno(error);
        }
        if (const DosStatus closed = file_.close(); closed != DosStatus::ok) {
            (void)unlinkat(target_at(), target_name_.c_str(), 0);
            return closed;
        }
        return DosStatus::ok;
    }
    // No call puts a file without a name over an existing one: it is linked under a
    // temporary name, complete, and renamed over the output in one step.
    std::string temporary;
    int error = EEXIST;
    for (int tries = 0; error == EEXIST && tries < kTemporaryNameTries; ++tries) {
        temporary = temporary_name();
        error = link_nameless(fd, target_at(), temporary);
    }
    if (error != 0) return status_from_errno(error);
    DosStatus status = file_.close();
    if (status == DosStatus::ok &&
        renameat(target_at(), temporary.c_str(), target_at(), target_name_.c_str()) != 0) {
        status = status_from_last_error();
    }
    if (status != DosStatus::ok) (void)unlinkat(target_at(), temporary.c_str(), 0);
    return status;
}

DosStatus ReplacementFile::commit() {
    if (!pending_) return DosStatus::other;
    DosStatus status = DosStatus::ok;
    if (temporary_name_.empty()) {
        status = link_in();
    } else {
        status = file_.close();
        if (status == DosStatus::ok) {
            const char* from = temporary_name_.c_str();
            const char* to = target_name_.c_str();
            const int error =
                replacing_ ? (renameat(target_at(), from, target_at(), to) == 0 ? 0 : errno)
                           : host::rename_without_replacing_at(target_at(), from, target_at(), to);
            if (error == 0) {
                temporary_name_.clear();
            } else {
                status = status_from_errno(error);
            }
        }
    }
    if (status != DosStatus::ok) {
        abandon();
        return status;
    }
    pending_ = false;
    output_.host_name = host_name_;
    return DosStatus::ok;
}

void ReplacementFile::abandon() {
    pending_ = false;
    (void)file_.close();
    if (temporary_name_.empty()) return;
    (void)unlinkat(target_at(), temporary_name_.c_str(), 0);
    temporary_name_.clear();
}

AppendGuard::AppendGuard(AppendGuard&& other) noexcept
    : file_(other.file_), original_size_(other.original_size_) {
    other.file_ = nullptr;
}

AppendGuard::~AppendGuard() {
    (void)cut_back();
}

Result<AppendGuard> AppendGuard::protect(DosFile& output, const FileFacts* received) {
    auto facts = output.facts();
    if (!facts) return facts.status();
    AppendGuard guard(output, facts->size, facts->mode);
    if (received != nullptr) {
        if (const DosStatus withheld = withhold_access(output, *received);
            withheld != DosStatus::ok) {
            guard.keep();
            return withheld;
        }
    }
    return guard;
}

DosStatus AppendGuard::cut_back() {
    if (file_ == nullptr || !file_->is_open()) return DosStatus::ok;
    DosStatus status = file_->set_size(original_size_);
    (void)fchmod(file_->host_descriptor(), original_mode_);
    file_ = nullptr;
    return status;
}

DosStatus withhold_access(DosFile& output, const FileFacts& received) {
    const auto facts = output.facts();
    if (!facts) return facts.status();
    const mode_t lacking = ~static_cast<mode_t>(received.mode) & 0066;
    const mode_t mode = static_cast<mode_t>(facts->mode) & 07777;
    if ((mode & lacking) == 0) return DosStatus::ok;
    if (fchmod(output.host_descriptor(), mode & ~lacking) != 0) return status_from_last_error();
    return DosStatus::ok;
}

DosStatus copy_metadata(const DosFile& input, DosFile& output, Metadata kept) {
    const int in = input.host_descriptor();
    const int out = output.host_descriptor();
    ssize_t length = flistxattr(in, nullptr, 0);
    if (length > 0) {
        std::vector<char> names(static_cast<std::size_t>(length));
        length = flistxattr(in, names.data(), names.size());
        for (std::size_t at = 0; length > 0 && at < static_cast<std::size_t>(length);) {
            std::string_view name(names.data() + at);
            at += name.size() + 1;
            if (kept == Metadata::copy && !copied_attribute(name)) continue;
            std::string attribute_name(name);
            std::string value;
            if (host::get_xattr({in, nullptr}, attribute_name.c_str(), value) ==
                host::XattrRead::found) {
                // Attributes of other name spaces may need privileges: copied where allowed.
                (void)host::set_xattr({out, nullptr}, attribute_name.c_str(), value);
            }
        }
    }
    // The times are the input's as it was opened, before the copy read it.
    const FileFacts& facts = input.facts_at_open();
    const auto as_timespec = [](Timestamp time) {
        return timespec{static_cast<time_t>(time.seconds), static_cast<long>(time.nanoseconds)};
    };
    const timespec access_time =
        kept == Metadata::moved ? as_timespec(facts.accessed) : timespec{0, UTIME_OMIT};
    timespec times[2] = {access_time, as_timespec(facts.modified)};
    if (futimens(out, times) != 0) return status_from_last_error();
    return DosStatus::ok;
}

DosStatus move_by_copying(const Location& from, Location& to, std::span<char> buffer,
                          const std::function<bool(std::uint64_t)>& stop) {
    const auto from_at = from.at();
    if (!from_at) return DosStatus::other;
    struct stat st {};
    // Only a file is moved this way; a directory stays where it is.
    if (fstatat(from_at->directory, from_at->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode)) {
        return DosStatus::not_same_device;
    }
    auto input = DosFile::open_for_reading(from);
    if (!input) return input.status();
    const auto facts = input->facts();
    if (!facts) return facts.status();
    const SourceName source{from.host_name, from.name};
    auto replacement = ReplacementFile::begin(to, &source, &*facts, NewOutput::moved);
    if (!replacement) return replacement.status();
    DosFile& out = replacement->file();
    if (const DosStatus copied = copy_whole(*input, out, *facts, buffer, stop);
        copied != DosStatus::ok)
        return copied;
    (void)copy_metadata(*input, out, Metadata::moved);
    out.keep_attributes();
    if (const DosStatus committed = replacement->commit(); committed != DosStatus::ok) {
        return committed;
    }
    if (unlinkat(from_at->directory, from_at->name.c_str(), 0) != 0) {
        // The input stays, so the copy goes: a move is never a copy.
        const DosStatus status = status_from_last_error();
        if (const auto copy = replacement->output().at()) {
            (void)unlinkat(copy->directory, copy->name.c_str(), 0);
        }
        return status;
    }
    to.host_name = replacement->output().host_name;
    to.outside_drive = false;
    return DosStatus::ok;
}

}  // namespace tuvo::platform
