// A file slot over the platform's open files.
#include "tools/editor/file_slot.h"

#include "platform/attributes.h"

namespace tuvo {

namespace {

// Keeps one file open and carries 256-byte blocks between it and a buffer, at a position that
// callers set directly. open and take_created both close the previous file and end in adopt, which
// starts again at offset 0. The buffer is filled only by read_block, so that call must follow a
// change of position before the block is shown or written back.
std::span<char> as_chars(FileSlot::Block& block) {
    return {reinterpret_cast<char*>(block.data()), block.size()};
}

}  // namespace

// The old file is closed first, so a failed open leaves the slot empty. Only a denied write access
// leads to a second try for reading; other errors fail at once.
FileSlot::Opened FileSlot::open(const platform::Location& file, std::string name,
                                std::uint8_t attributes) {
    close();
    bool read_only = (attributes & platform::attribute::kReadOnly) != 0;
    std::optional<platform::DosFile> opened;
    if (!read_only) {
        auto writable = platform::DosFile::open_for_writing(file);
        if (writable) {
            opened.emplace(std::move(writable).value());
        } else if (writable.status() == platform::DosStatus::access_denied) {
            read_only = true;
        }
    }
    if (read_only) {
        auto readable = platform::DosFile::open_for_reading(file);
        if (readable) opened.emplace(std::move(readable).value());
    }
    if (!opened) return Opened::failed;
    adopt(file, std::move(name), std::move(*opened), read_only);
    return Opened::ok;
}

void FileSlot::take_created(const platform::Location& file, std::string name,
                            platform::DosFile created) {
    close();
    adopt(file, std::move(name), std::move(created), false);
}

void FileSlot::adopt(const platform::Location& file, std::string name, platform::DosFile opened,
                     bool read_only) {
    file_ = std::move(opened);
    location_ = file;
    name_ = std::move(name);
    read_only_ = read_only;
    position = 0;
    cursor = 0;
}

// Position, cursor and block keep their old values; adopt resets the first two.
void FileSlot::close() {
    if (file_) (void)file_->close();
    file_.reset();
    name_.clear();
    read_only_ = false;
}

// Position and cursor survive, and the access mode stays as it was. If the second opening fails,
// the slot is no longer open.
bool FileSlot::reopen() {
    if (!file_) return false;
    (void)file_->close();
    auto again = read_only_ ? platform::DosFile::open_for_reading(location_)
                            : platform::DosFile::open_for_writing(location_);
    if (!again) {
        file_.reset();
        return false;
    }
    file_ = std::move(again).value();
    return true;
}

FileSlot::BlockRead FileSlot::read_block() {
    // A short read overwrites only the front of the block, so the rest must already be zero.
    block.fill(0);
    if (!file_) return BlockRead::failed;
    const platform::Result<std::size_t> got = file_->read_at(position, as_chars(block));
    if (!got) {
        block.fill(0);
        return BlockRead::failed;
    }
    // With a file of 300 bytes, position 0 is full, 256 is partial with 44 bytes, and 512 is past
    // the end.
    if (*got == kBlockSize) return BlockRead::full;
    return *got == 0 ? BlockRead::past_end : BlockRead::partial;
}

platform::DosStatus FileSlot::write_block() {
    return write_at_position(as_chars(block));
}

platform::DosStatus FileSlot::write_at_position(std::span<const char> bytes) {
    if (!file_) return platform::DosStatus::other;
    return file_->write_whole_at(position, bytes);
}

platform::DosStatus FileSlot::truncate_at_cursor() {
    if (!file_) return platform::DosStatus::other;
    // Position 256 with cursor 4 gives a length of 261, so offset 260 is the last byte kept.
    return file_->set_size(position + static_cast<std::uint64_t>(cursor) + 1);
}

// A result of 0 can mean an empty file, a closed slot or a failed query.
std::uint64_t FileSlot::length() const {
    if (!file_) return 0;
    const platform::Result<std::uint64_t> size = file_->size();
    return size ? *size : 0;
}

}  // namespace tuvo
