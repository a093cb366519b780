// Open files through pread and pwrite. Opens use O_NONBLOCK and check the type of
// what was opened, so that a FIFO or a device can never stall TUVO.
#include "platform/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/stored_attributes.h"

namespace tuvo::platform {

namespace {

FileFacts facts_from(const struct stat& st) {
    FileFacts facts;
    facts.device = static_cast<std::uint64_t>(st.st_dev);
    facts.inode = static_cast<std::uint64_t>(st.st_ino);
    facts.mode = static_cast<std::uint32_t>(st.st_mode & 07777);
    facts.owner = static_cast<std::uint32_t>(st.st_uid);
    facts.group = static_cast<std::uint32_t>(st.st_gid);
    facts.size = static_cast<std::uint64_t>(st.st_size);
    facts.allocated = static_cast<std::uint64_t>(st.st_blocks) * 512;
    facts.accessed = {static_cast<std::int64_t>(st.st_atim.tv_sec),
                      static_cast<std::uint32_t>(st.st_atim.tv_nsec)};
    facts.modified = {static_cast<std::int64_t>(st.st_mtim.tv_sec),
                      static_cast<std::uint32_t>(st.st_mtim.tv_nsec)};
    return facts;
}

}  // namespace

Result<FileFacts> facts_of(const Location& file) {
    if (!file.exists() || file.outside_drive) return DosStatus::other;
    const auto at = file.at();
    if (!at) return DosStatus::other;
    struct stat st {};
    if (fstatat(at->directory, at->name.c_str(), &st, 0) != 0) return status_from_last_error();
    return facts_from(st);
}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
    if (this != &other) {
        (void)close();
        fd_ = std::move(other.fd_);
        written_ = other.written_;
        facts_at_open_ = other.facts_at_open_;
        other.written_ = false;
    }
    return *this;
}

DosFile::~DosFile() {
    (void)close();
}

Result<DosFile> DosFile::open_existing(const Location& file, int flags) {
    if (!file.exists() || file.outside_drive) return DosStatus::other;
    const auto where = file.at();
    if (!where) return DosStatus::other;
    const int at = where->directory;
    const std::string& path = where->name;
    struct stat st {};
    // An open of a device can act on it (rewind a tape, reset a line): what the listing has
    // not just seen as a regular file is looked at before it is opened.
    if (!file.listed_regular && (fstatat(at, path.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode))) {
        return DosStatus::other;
    }
    host::UniqueFd fd(openat(at, path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) {
        return errno == ENOENT ? DosStatus::other : status_from_last_error();
    }
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return DosStatus::other;
    // O_NONBLOCK is left on: reads and writes of a regular file never wait on it.
    DosFile opened(std::move(fd), false);
    opened.facts_at_open_ = facts_from(st);
    return opened;
}

Result<DosFile> DosFile::open_for_reading(const Location& file) {
    return open_existing(file, O_RDONLY);
}

Result<DosFile> DosFile::open_for_writing(const Location& file) {
    return open_existing(file, O_RDWR);
}

Result<DosFile> DosFile::open_for_overwriting(const Location& file) {
    return open_existing(file, O_RDWR | O_NOFOLLOW);
}

Result<DosFile> DosFile::create(Location& file, const SourceName* source) {
    if (file.exists()) return DosStatus::access_denied;
    std::string host_name = choose_host_name(file.name, source);
    const auto where = file.at(host_name);
    if (!where) return DosStatus::path_not_found;
    host::UniqueFd fd(openat(where->directory, where->name.c_str(),
                             O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
    if (!fd.valid()) return status_from_last_error();
    file.host_name = host_name;
    file.outside_drive = false;
    return DosFile(std::move(fd), true);
}

Result<std::size_t> DosFile::read_at(std::uint64_t offset, std::span<char> buffer) const {
    std::size_t done = 0;
    while (done < buffer.size()) {
        ssize_t n = pread(fd_.get(), buffer.data() + done, buffer.size() - done,
                          static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return status_from_last_error();
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

DosStatus DosFile::write_at(std::uint64_t offset, std::span<const char> data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = pwrite(fd_.get(), data.data() + done, data.size() - done,
                           static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return status_from_last_error();
        }
        if (n == 0) return DosStatus::disk_full;
        done += static_cast<std::size_t>(n);
        written_ = true;
    }
    return DosStatus::ok;
}

// The space for the whole range is reserved before a byte changes, so that a full disk
// is met while the file is still untouched; fallocate reserves exactly the blocks the
// write will need, which a look at the free space cannot promise. Where the file
// system reserves nothing (no fallocate), or a write fails for another reason, the
// bytes the write covered are put back from a copy taken first and the length is cut
// back, so that a failed write never leaves the file half changed.
DosStatus DosFile::write_whole_at(std::uint64_t offset, std::span<const char> data) {
    if (data.empty()) return DosStatus::ok;
    const Result<std::uint64_t> old_size = size();
    if (!old_size) return old_size.status();
    const Result<Timestamp> old_time = modification_time();
    const bool written_before = written_;
    const auto restore_length = [&] {
        (void)set_size(*old_size);
        if (old_time) (void)set_modification_time(*old_time);
        written_ = written_before;
    };
    if (fallocate(fd_.get(), FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset),
                  static_cast<off_t>(data.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        const DosStatus status = status_from_last_error();
        // Blocks reserved past the end before the failure are given back.
        restore_length();
        return status;
    }
    const std::uint64_t kept =
        offset < *old_size ? std::min<std::uint64_t>(data.size(), *old_size - offset) : 0;
    std::vector<char> old_bytes(static_cast<std::size_t>(kept));
    const Result<std::size_t> saved = read_at(offset, old_bytes);
    if (!saved) return saved.status();
    const DosStatus written = write_at(offset, data);
    if (written == DosStatus::ok) return written;
    (void)write_at(offset, std::span<const char>(old_bytes.data(), *saved));
    restore_length();
    return written;
}

Result<std::uint64_t> DosFile::size() const {
    struct stat st {};
    if (fstat(fd_.get(), &st) != 0) return status_from_last_error();
    return static_cast<std::uint64_t>(st.st_size);
}

DosStatus DosFile::set_size(std::uint64_t size) {
    if (ftruncate(fd_.get(), static_cast<off_t>(size)) != 0) return status_from_last_error();
    written_ = true;
    return DosStatus::ok;
}

Result<FileFacts> DosFile::facts() const {
    struct stat st {};
    if (fstat(fd_.get(), &st) != 0) return status_from_last_error();
    return facts_from(st);
}

Result<Timestamp> DosFile::modification_time() const {
    struct stat st {};
    if (fstat(fd_.get(), &st) != 0) return status_from_last_error();
    return Timestamp{static_cast<std::int64_t>(st.st_mtim.tv_sec),
                     static_cast<std::uint32_t>(st.st_mtim.tv_nsec)};
}

DosStatus DosFile::set_modification_time(Timestamp time) {
    timespec times[2] = {{0, UTIME_OMIT},
                         {static_cast<time_t>(time.seconds), static_cast<long>(time.nanoseconds)}};
    if (futimens(fd_.get(), times) != 0) return status_from_last_error();
    return DosStatus::ok;
}

DosStatus DosFile::flush() {
    if (fsync(fd_.get()) != 0) return status_from_last_error();
    return DosStatus::ok;
}

DosStatus DosFile::close() {
    if (!fd_.valid()) return DosStatus::ok;
    if (written_) stored::mark_written({fd_.get(), nullptr});
    written_ = false;
    if (!fd_.reset()) return status_from_last_error();
    return DosStatus::ok;
}

}  // namespace tuvo::platform
