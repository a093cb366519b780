// Open files, read and written at byte offsets (DOS random block read and
// write). Only regular files are opened: a directory, device, FIFO or socket is
// refused (status other) without ever blocking. A file TUVO has written has its
// A attribute set when it is closed.
#pragma once

#include <cstdint>
#include <span>

#include "platform/clock.h"
#include "platform/dos_names.h"
#include "platform/host_io.h"
#include "platform/location.h"
#include "platform/result.h"

namespace tuvo::platform {

// What one look at a file tells: which file it is (device and inode, the same
// through every hard and symbolic link), its permissions and owner, its size,
// how much of it the disk holds, and its access and modification times.
struct FileFacts {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t mode = 0;  // the permission bits (07777)
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint64_t size = 0;
    std::uint64_t allocated = 0;  // bytes the disk holds for it
    Timestamp accessed;
    Timestamp modified;

    bool same_file_as(const FileFacts& other) const {
        return device == other.device && inode == other.inode;
    }
    // Whether the file has holes the disk does not hold.
    bool has_holes() const { return allocated < size; }
};

// The facts of the file at a location, through symbolic links.
Result<FileFacts> facts_of(const Location& file);

class DosFile {
  public:
    DosFile() = default;
    DosFile(DosFile&&) noexcept = default;
    DosFile& operator=(DosFile&& other) noexcept;
    ~DosFile();

    // Opens an existing regular file for reading.
    static Result<DosFile> open_for_reading(const Location& file);
    // Opens an existing regular file for reading and writing, its contents unchanged.
    static Result<DosFile> open_for_writing(const Location& file);
    // The same for a file about to be overwritten in place: never through a symbolic link
    // (other for a link).
    static Result<DosFile> open_for_overwriting(const Location& file);
    // Creates a new, empty file of the location's DOS name (access_denied when an entry of
    // that name exists); its host name follows choose_host_name and is stored in `file`.
    static Result<DosFile> create(Location& file, const SourceName* source = nullptr);

    bool is_open() const { return fd_.valid(); }
    // Reads up to buffer.size() bytes at `offset`; fewer only at the end of the file.
    Result<std::size_t> read_at(std::uint64_t offset, std::span<char> buffer) const;
    // Writes all of `data` at `offset` (disk_full when the disk has no room).
    DosStatus write_at(std::uint64_t offset, std::span<const char> data);
    // Writes all of `data` at `offset`, or nothing: when the write fails, the file keeps
    // its old length, content and modification time.
    DosStatus write_whole_at(std::uint64_t offset, std::span<const char> data);
    // The file's size in bytes.
    Result<std::uint64_t> size() const;
    // What an existing file was as it was opened (no further system call).
    const FileFacts& facts_at_open() const { return facts_at_open_; }
    std::uint64_t size_at_open() const { return facts_at_open_.size; }
    // What the open file is (one fstat).
    Result<FileFacts> facts() const;
    // Leaves the attributes as they stand when the file is closed: A is not set for
    // the writes (a file that was given another file's attributes on purpose).
    void keep_attributes() { written_ = false; }
    // Cuts or extends the file to `size` bytes.
    DosStatus set_size(std::uint64_t size);
    // The file's modification time.
    Result<Timestamp> modification_time() const;
    // Sets the modification time, to the nanosecond.
    DosStatus set_modification_time(Timestamp time);
    // Makes what was written reach the disk.
    DosStatus flush();
    // Closes the file (disk_full or other when the last data could not be written).
    DosStatus close();

    // The host descriptor, for the other modules of the platform layer.
    int host_descriptor() const { return fd_.get(); }

  private:
    friend class ReplacementFile;
    explicit DosFile(host::UniqueFd fd, bool written) : fd_(std::move(fd)), written_(written) {}
    static Result<DosFile> open_existing(const Location& file, int flags);

    host::UniqueFd fd_;
    bool written_ = false;
    FileFacts facts_at_open_;
};

}  // namespace tuvo::platform
