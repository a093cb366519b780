// A buffer for large reads, beginning on a page boundary: the kernel copies out of
// the page cache several times faster into a destination that does so (into one
// from a plain new, 16 bytes past a page, reading a cached file takes three times
// as long). Left uninitialised: every byte used is read first.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

namespace tuvo::platform {

class ReadBuffer {
  public:
    explicit ReadBuffer(std::size_t size);

    char* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    std::span<char> span() const { return {data_.get(), size_}; }

  private:
    struct Release {
        void operator()(char* data) const;
    };
    std::unique_ptr<char[], Release> data_;
    std::size_t size_;
};

}  // namespace tuvo::platform
