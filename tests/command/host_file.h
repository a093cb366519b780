// A file of the host read at offsets, for the tests of the readers that the
// platform's open files feed in the program; it counts its reads.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>

#include "command/viewer/text_reader.h"

namespace tuvo::test {

class HostFile : public ByteSource {
  public:
    explicit HostFile(const std::filesystem::path& path)
        : file_(std::fopen(path.c_str(), "rb")), size_(std::filesystem::file_size(path)) {}
    ~HostFile() override {
        if (file_ != nullptr) std::fclose(file_);
    }
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    std::uint64_t size() const override { return size_; }
    std::optional<std::size_t> read_at(std::uint64_t offset,
                                       std::span<unsigned char> buffer) override {
        ++reads;
        if (file_ == nullptr || std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0)
            return std::nullopt;
        return std::fread(buffer.data(), 1, buffer.size(), file_);
    }

    int reads = 0;

  private:
    std::FILE* file_;
    std::uint64_t size_;
};

}  // namespace tuvo::test
