// Bytes held in memory as the line reader reads a file: for texts that are
// not files (the fuzz targets and tests of the readers).
#pragma once

#include <algorithm>
#include <string_view>

#include "command/viewer/text_reader.h"

namespace tuvo {

class MemorySource : public ByteSource {
  public:
    // Reads bytes, which must outlive the source.
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}

    std::uint64_t size() const override { return bytes_.size(); }
    std::optional<std::size_t> read_at(std::uint64_t offset,
                                       std::span<unsigned char> buffer) override {
        if (offset >= bytes_.size()) return 0;
        const std::size_t count =
            std::min<std::size_t>(buffer.size(), bytes_.size() - static_cast<std::size_t>(offset));
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), count, buffer.begin());
        return count;
    }

  private:
    std::string_view bytes_;
};

}  // namespace tuvo
