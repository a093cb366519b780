// One of the editor's two file slots: the file found for it (its name with
// its drive, its location and attributes), the open file, the position of the
// 256-byte block on display, the block itself and the cursor inside it. The
// file is read a block at a time and written only when asked: the block, a
// copy into it, a new length.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/dos_file.h"
#include "platform/location.h"

namespace tuvo {

class FileSlot {
  public:
    static constexpr std::size_t kBlockSize = 256;
    using Block = std::array<unsigned char, kBlockSize>;

    enum class Opened { ok, failed };
    enum class BlockRead { full, partial, past_end, failed };

    // Opens a file for the slot: for reading and writing, or for reading only when it is
    // read-only or may not be written by this user (it is then treated as read-only).
    Opened open(const platform::Location& file, std::string name, std::uint8_t attributes);
    // Takes a file just created for the slot.
    void take_created(const platform::Location& file, std::string name, platform::DosFile created);
    // Closes the file and forgets it.
    void close();
    // Closes and opens the file again, as it now stands on disk.
    bool reopen();

    bool is_open() const { return file_.has_value(); }
    const std::string& name() const { return name_; }
    // Whether the file may not be written: the R attribute, or no permission.
    bool read_only() const { return read_only_; }
    const platform::DosFile& file() const { return *file_; }

    // Reads the block at the position; the bytes past the end of the file are 00h.
    BlockRead read_block();
    // Writes the whole block at the position, or nothing at all.
    platform::DosStatus write_block();
    // Cuts the file so that the cursor's byte is its last.
    platform::DosStatus truncate_at_cursor();
    // Writes bytes at the position (a copy into the file), or nothing at all.
    platform::DosStatus write_at_position(std::span<const char> bytes);
    // The file's length (0 when it cannot be read).
    std::uint64_t length() const;

    std::uint64_t position = 0;
    Block block{};
    int cursor = 0;

  private:
    void adopt(const platform::Location& file, std::string name, platform::DosFile opened,
               bool read_only);

    platform::Location location_;
    std::string name_;
    bool read_only_ = false;
    std::optional<platform::DosFile> file_;
};

}  // namespace tuvo
