// In-kernel copies with copy_file_range, falling back to pread and pwrite where
// the file systems cannot (another file system type, a file whose contents the
// kernel makes up as it is read and which copy_file_range sees as empty). The
// holes of a sparse input are found with lseek, which costs two calls a move and
// is done only for inputs that have holes.
#include "platform/file_transfer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace tuvo::platform {
namespace {

// Moves of a whole-file transfer grow from the first one's length while each takes
// less than a quarter of the time a stop may wait, up to this length, and shrink back
// when one takes more than half of it: big moves on fast disks, a prompt stop on slow ones.
constexpr std::size_t kLongestMove = 64 * 1024 * 1024;
constexpr std::chrono::milliseconds kStopAnswered{100};

bool kernel_copy_unsupported(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
           error == ENOTSUP || error == EBADF || error == ETXTBSY || error == EPERM;
}

}  // namespace

Result<std::size_t> FileTransfer::through_buffer(std::uint64_t input_offset,
                                                 std::uint64_t output_offset,
                                                 std::span<char> buffer) {
    const auto read = input_.read_at(input_offset, buffer);
    if (!read) return read.status();
    if (*read == 0) return std::size_t{0};
    const DosStatus written = output_.write_at(output_offset, buffer.first(*read));
    if (written != DosStatus::ok) return written;
    return *read;
}

void FileTransfer::keep_holes(const FileFacts& facts) {
    if (facts.has_holes()) sparse_size_ = facts.size;
}

Result<std::size_t> FileTransfer::move(std::uint64_t input_offset, std::uint64_t output_offset,
                                       std::size_t length, std::span<char> buffer) {
    if (sparse_size_) {
        const int in = input_.host_descriptor();
        const off_t data = lseek(in, static_cast<off_t>(input_offset), SEEK_DATA);
        if (data < 0 && errno == ENXIO) {
            // Only a hole up to the end: the output's size makes it.
            if (input_offset >= *sparse_size_) return std::size_t{0};
            const std::uint64_t hole = *sparse_size_ - input_offset;
            if (const DosStatus sized = output_.set_size(output_offset + hole);
                sized != DosStatus::ok) {
                return sized;
            }
            return static_cast<std::size_t>(hole);
        }
        if (data < 0) {
            sparse_size_.reset();  // the file system cannot tell its holes
        } else if (static_cast<std::uint64_t>(data) > input_offset) {
            return static_cast<std::size_t>(static_cast<std::uint64_t>(data) - input_offset);
        } else {
            const off_t hole = lseek(in, data, SEEK_HOLE);
            if (hole > data) {
                length = std::min(length, static_cast<std::size_t>(hole - data));
            }
        }
    }
    buffer = buffer.first(std::min(length, buffer.size()));
    if (!in_kernel_) return through_buffer(input_offset, output_offset, buffer);
    if (input_end_ == input_offset) return std::size_t{0};
    std::size_t moved = 0;
    while (moved < length) {
        auto in_at = static_cast<off_t>(input_offset + moved);
        auto out_at = static_cast<off_t>(output_offset + moved);
        const ssize_t n = copy_file_range(input_.host_descriptor(), &in_at,
                                          output_.host_descriptor(), &out_at, length - moved, 0);
        if (n > 0) {
            moved += static_cast<std::size_t>(n);
            kernel_moved_ = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 && kernel_moved_) input_end_ = input_offset + moved;
        if (moved > 0 || input_end_) return moved;
        if (n < 0 && !kernel_copy_unsupported(errno)) return status_from_last_error();
        // Refused, or nothing at all from the start: the buffer tells an empty file
        // from one the kernel cannot copy.
        in_kernel_ = false;
        return through_buffer(input_offset, output_offset, buffer);
    }
    return moved;
}

TransferEnd FileTransfer::move_all(std::uint64_t& position, std::size_t chunk,
                                   std::span<char> buffer, const std::function<bool()>& stop) {
    // The input is moved up to the size it had when opened, with no call after its end;
    // a size of 0 says nothing (the kernel's own files), and such a file is moved until
    // its end is met.
    const std::uint64_t size = input_.size_at_open();
    std::size_t step = chunk;
    for (std::uint64_t offset = 0; size == 0 || offset < size;) {
        const std::size_t length =
            size == 0 ? step
                      : static_cast<std::size_t>(std::min<std::uint64_t>(step, size - offset));
        const auto started = std::chrono::steady_clock::now();
        const auto moved = move(offset, position, length, buffer);
        if (!moved) {
            return moved.status() == DosStatus::disk_full ? TransferEnd::write_error
                                                          : TransferEnd::read_error;
        }
        if (*moved == 0) return TransferEnd::done;
        offset += *moved;
        position += *moved;
        if (stop()) return TransferEnd::stopped;
        const auto took = std::chrono::steady_clock::now() - started;
        if (took < kStopAnswered / 4 && *moved == length) {
            step = std::max(std::min(step * 2, kLongestMove), chunk);
        } else if (took > kStopAnswered / 2) {
            step = std::max(step / 2, chunk);
        }
    }
    return TransferEnd::done;
}

}  // namespace tuvo::platform
