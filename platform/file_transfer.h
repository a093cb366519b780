// Moving the bytes of one open file into another at given offsets: inside the
// kernel where the host can (copy_file_range), else through a buffer, so that a
// copy costs one pass over the data instead of two. Into a fresh output the
// holes of a sparse input are stepped over (SEEK_DATA, SEEK_HOLE) and stay holes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "platform/dos_file.h"
#include "platform/result.h"

namespace tuvo::platform {

// How a whole-file transfer ended.
enum class TransferEnd { done, write_error, read_error, stopped };

class FileTransfer {
  public:
    // A transfer from `input` to `output`, both open for the whole transfer.
    FileTransfer(const DosFile& input, DosFile& output) : input_(input), output_(output) {}

    // Steps over the input's holes instead of writing zeros: only for an output whose
    // bytes past the transfer's start are not there yet (a new file), and only when the
    // input (as `facts` tells) has holes.
    void keep_holes(const FileFacts& facts);

    // Moves up to `length` bytes from the input at `input_offset` to the output at
    // `output_offset`, through `buffer` (then at most its size) where the kernel cannot;
    // the count moved (a hole stepped over counts), 0 at the input's end; disk_full when
    // the output's disk has no room.
    Result<std::size_t> move(std::uint64_t input_offset, std::uint64_t output_offset,
                             std::size_t length, std::span<char> buffer);

    // Moves the whole input from its start to the output at `position`, which moves on
    // with it, `chunk` bytes at first and more at a time while moves are quick; `stop` is
    // asked after each move and answered within a tenth of a second.
    TransferEnd move_all(std::uint64_t& position, std::size_t chunk, std::span<char> buffer,
                         const std::function<bool()>& stop);

  private:
    Result<std::size_t> through_buffer(std::uint64_t input_offset, std::uint64_t output_offset,
                                       std::span<char> buffer);

    const DosFile& input_;
    DosFile& output_;
    bool in_kernel_ = true;  // until the kernel refuses this pair of files
    bool kernel_moved_ = false;
    std::optional<std::uint64_t> input_end_;    // where the kernel found the input's end
    std::optional<std::uint64_t> sparse_size_;  // the input's size, while holes are stepped over
};

}  // namespace tuvo::platform
