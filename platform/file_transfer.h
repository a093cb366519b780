// Moving the bytes of one open file into another at given offsets: inside the
// kernel where the host can (copy_file_range), else through a buffer, so that a
// copy costs one pass over the data instead of two.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/dos_file.h"
#include "platform/result.h"

namespace tuvo::platform {

class FileTransfer {
  public:
    // A transfer from `input` to `output`, both open for the whole transfer.
    FileTransfer(const DosFile& input, DosFile& output) : input_(input), output_(output) {}

    // Moves up to `length` bytes from the input at `input_offset` to the output at
    // `output_offset`, through `buffer` (then at most its size) where the kernel cannot;
    // the count moved, 0 at the input's end; disk_full when the output's disk has no room.
    Result<std::size_t> move(std::uint64_t input_offset, std::uint64_t output_offset,
                             std::size_t length, std::span<char> buffer);

  private:
    Result<std::size_t> through_buffer(std::uint64_t input_offset, std::uint64_t output_offset,
                                       std::span<char> buffer);

    const DosFile& input_;
    DosFile& output_;
    bool in_kernel_ = true;  // until the kernel refuses this pair of files
    bool kernel_moved_ = false;
    std::optional<std::uint64_t> input_end_;  // where the kernel found the input's end
};

}  // namespace tuvo::platform
