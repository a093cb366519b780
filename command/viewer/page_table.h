// The viewer's page table: the byte position of the first line of each page,
// recorded when that line is first read, so that any page is reached again
// without reading the file from its start. The table has a fixed capacity; a
// file with more pages keeps every second entry and records every second page
// from then on, so that a page without its own entry is reached from the
// nearest recorded page before it by reading a bounded stretch forward.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tuvo {

class PageTable {
  public:
    static constexpr std::size_t kCapacity = 65536;

    // A table for a file whose page 1 begins at first_page_position.
    explicit PageTable(std::uint64_t first_page_position, std::size_t capacity = kCapacity);

    // Notes that page begins at position; a page at or before the known pages is ignored.
    // (It is called for every page a pass over the file marks, so it is kept inline.)
    void record(std::uint64_t page, std::uint64_t position) {
        if (page <= known_pages_) return;
        known_pages_ = page;
        if (((page - 1) & (stride_ - 1)) != 0) return;
        if (positions_.size() == capacity_) {
            halve();
            if (((page - 1) & (stride_ - 1)) != 0) return;
        }
        positions_.push_back(position);
    }
    // Notes that the beginnings of the pages up to page were read without their
    // positions; only pages before the next entry page may be passed so.
    void pass(std::uint64_t page) { known_pages_ = std::max(known_pages_, page); }
    // The first page after page that gets an entry of its own when it is recorded.
    std::uint64_t next_entry_page(std::uint64_t page) const {
        return ((page - 1) & ~(stride_ - 1)) + stride_ + 1;
    }
    // The highest page whose beginning has been read.
    std::uint64_t known_pages() const { return known_pages_; }

    struct Entry {
        std::uint64_t page;
        std::uint64_t position;
    };
    // The recorded page nearest to page from below (page itself when it has its entry).
    Entry nearest(std::uint64_t page) const;

    // Marks the end of the file as found: last_page is the file's last page.
    void close(std::uint64_t last_page) { last_page_ = last_page; }
    // The file's last page, once the end has been found.
    std::optional<std::uint64_t> last_page() const { return last_page_; }

    // How many pages apart the entries are (1 until the table first fills).
    std::uint64_t stride() const { return stride_; }

  private:
    // Keeps every second entry and doubles the stride.
    void halve();

    std::vector<std::uint64_t> positions_;  // page 1 + i * stride_ begins at positions_[i]
    std::size_t capacity_;
    std::uint64_t stride_ = 1;  // a power of two: page numbers are split by masks
    std::uint64_t known_pages_ = 1;
    std::optional<std::uint64_t> last_page_;
};

}  // namespace tuvo
