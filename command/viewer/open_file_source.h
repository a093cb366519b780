// An open file of the platform layer as the text reader reads it: its size,
// taken when the view or print starts, and reads at byte offsets.
#pragma once

#include "command/viewer/text_reader.h"
#include "platform/dos_file.h"

namespace tuvo {

class OpenFileSource : public ByteSource {
  public:
    // Reads file, which must stay open while the source is used.
    explicit OpenFileSource(const platform::DosFile& file)
        : file_(file), size_(file.size().ok() ? *file.size() : 0) {}

    // The size the file had when the source was made.
    std::uint64_t size() const override { return size_; }
    // Reads at offset; nothing when the read fails.
    std::optional<std::size_t> read_at(std::uint64_t offset,
                                       std::span<unsigned char> buffer) override {
        const auto got = file_.read_at(
            offset, std::span<char>(reinterpret_cast<char*>(buffer.data()), buffer.size()));
        if (!got) return std::nullopt;
        return *got;
    }

  private:
    const platform::DosFile& file_;
    std::uint64_t size_;
};

}  // namespace tuvo
