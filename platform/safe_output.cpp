// Replacement files, append guards and the metadata of copies.
#include "platform/safe_output.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/host_io.h"
#include "platform/stored_attributes.h"

namespace tuvo::platform {
namespace {

constexpr const char* kTemporaryTemplate = ".tuvo-tmp-XXXXXX";

bool copied_attribute(std::string_view name) {
    return name != stored::kDosAttribName && name.rfind("user.tuvo.", 0) != 0 &&
           name != "system.posix_acl_access";
}

}  // namespace

ReplacementFile::ReplacementFile(Location output, std::string host_name, std::string temporary_path,
                                 DosFile file)
    : output_(std::move(output)),
      host_name_(std::move(host_name)),
      temporary_path_(std::move(temporary_path)),
      file_(std::move(file)) {}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : output_(std::move(other.output_)),
      host_name_(std::move(other.host_name_)),
      temporary_path_(std::move(other.temporary_path_)),
      created_path_(std::move(other.created_path_)),
      file_(std::move(other.file_)) {
    other.temporary_path_.clear();
    other.created_path_.clear();
}

ReplacementFile::~ReplacementFile() {
    abandon();
}

// A file made here has no stored attributes, so it reads as archived already:
// closing it need not mark it written.
constexpr bool kFreshFileIsArchived = false;

Result<ReplacementFile> ReplacementFile::begin(const Location& output, const SourceName* source) {
    if (output.outside_drive) return DosStatus::other;
    std::string host_name = output.host_name;
    if (output.exists()) {
        struct stat st {};
        if (lstat(output.host_path().c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            return DosStatus::access_denied;
        }
        if (stat(output.host_path().c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            return DosStatus::access_denied;
        }
    } else {
        host_name = choose_host_name(output.name, source);
        // A new output is made under its own name at once, never over a name that
        // appeared meanwhile; abandoning it removes it again.
        std::string target = host::join(output.host_directory, host_name);
        int fd = open(target.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
        if (fd < 0) return status_from_last_error();
        ReplacementFile created(output, std::move(host_name), std::string{},
                                DosFile(host::UniqueFd(fd), kFreshFileIsArchived));
        created.created_path_ = std::move(target);
        return created;
    }
    std::string temporary = host::join(output.host_directory, kTemporaryTemplate);
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return status_from_last_error();
    host::UniqueFd owned(fd);
    // mkostemp makes the file private; an output gets the mode of any new file.
    if (fchmod(fd, 0666 & ~host::current_umask()) != 0) {
        DosStatus status = status_from_last_error();
        (void)unlink(temporary.c_str());
        return status;
    }
    return ReplacementFile(output, std::move(host_name), std::move(temporary),
                           DosFile(std::move(owned), kFreshFileIsArchived));
}

DosStatus ReplacementFile::commit_created() {
    std::string target = std::move(created_path_);
    created_path_.clear();
    DosStatus closed = file_.close();
    if (closed != DosStatus::ok) {
        (void)unlink(target.c_str());
        return closed;
    }
    output_.host_name = host_name_;
    return DosStatus::ok;
}

DosStatus ReplacementFile::commit() {
    if (!created_path_.empty()) return commit_created();
    if (temporary_path_.empty()) return DosStatus::other;
    DosStatus closed = file_.close();
    if (closed != DosStatus::ok) {
        abandon();
        return closed;
    }
    std::string target = host::join(output_.host_directory, host_name_);
    int error = 0;
    if (output_.exists()) {
        error = rename(temporary_path_.c_str(), target.c_str()) == 0 ? 0 : errno;
    } else {
        error = host::rename_without_replacing(temporary_path_, target);
    }
    if (error != 0) {
        abandon();
        return status_from_errno(error);
    }
    temporary_path_.clear();
    output_.host_name = host_name_;
    return DosStatus::ok;
}

void ReplacementFile::abandon() {
    (void)file_.close();
    if (!created_path_.empty()) {
        (void)unlink(created_path_.c_str());
        created_path_.clear();
    }
    if (temporary_path_.empty()) return;
    (void)unlink(temporary_path_.c_str());
    temporary_path_.clear();
}

AppendGuard::AppendGuard(AppendGuard&& other) noexcept
    : file_(other.file_), original_size_(other.original_size_) {
    other.file_ = nullptr;
}

AppendGuard::~AppendGuard() {
    (void)cut_back();
}

Result<AppendGuard> AppendGuard::protect(DosFile& output) {
    auto size = output.size();
    if (!size) return size.status();
    return AppendGuard(output, *size);
}

DosStatus AppendGuard::cut_back() {
    if (file_ == nullptr || !file_->is_open()) return DosStatus::ok;
    DosStatus status = file_->set_size(original_size_);
    file_ = nullptr;
    return status;
}

DosStatus copy_metadata(const DosFile& input, DosFile& output) {
    int in = input.host_descriptor();
    int out = output.host_descriptor();
    struct stat in_st {
    }, out_st{};
    if (fstat(in, &in_st) != 0 || fstat(out, &out_st) != 0) return status_from_last_error();
    // The umask is read only when there are execute bits to give.
    const mode_t execute = in_st.st_mode & 0111;
    mode_t mode = (out_st.st_mode & 0666) | (execute != 0 ? execute & ~host::current_umask() : 0);
    if (mode != (out_st.st_mode & 07777) && fchmod(out, mode) != 0) return status_from_last_error();

    ssize_t length = flistxattr(in, nullptr, 0);
    if (length > 0) {
        std::vector<char> names(static_cast<std::size_t>(length));
        length = flistxattr(in, names.data(), names.size());
        for (std::size_t at = 0; length > 0 && at < static_cast<std::size_t>(length);) {
            std::string_view name(names.data() + at);
            at += name.size() + 1;
            if (!copied_attribute(name)) continue;
            std::string attribute_name(name);
            std::string value;
            if (host::get_xattr({in, nullptr}, attribute_name.c_str(), value) ==
                host::XattrRead::found) {
                // Attributes of other name spaces may need privileges: copied where allowed.
                (void)host::set_xattr({out, nullptr}, attribute_name.c_str(), value);
            }
        }
    }
    timespec times[2] = {{0, UTIME_OMIT}, in_st.st_mtim};
    if (futimens(out, times) != 0) return status_from_last_error();
    return DosStatus::ok;
}

}  // namespace tuvo::platform
