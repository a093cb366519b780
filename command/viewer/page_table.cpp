// The page table: halving the entries when the fixed capacity is reached, and
// finding the nearest recorded page.
#include "command/viewer/page_table.h"

#include <algorithm>

namespace tuvo {

PageTable::PageTable(std::uint64_t first_page_position, std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 2)) {
    positions_.reserve(capacity_);
    positions_.push_back(first_page_position);
}

void PageTable::halve() {
    // Keep pages 1, 1 + 2s, 1 + 4s, ...: the entries at even indexes.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < positions_.size(); i += 2)
        positions_[kept++] = positions_[i];
    positions_.resize(kept);
    stride_ *= 2;
}

PageTable::Entry PageTable::nearest(std::uint64_t page) const {
    page = std::clamp<std::uint64_t>(page, 1, known_pages_);
    const auto index = std::min<std::uint64_t>((page - 1) / stride_, positions_.size() - 1);
    return {1 + index * stride_, positions_[static_cast<std::size_t>(index)]};
}

}  // namespace tuvo
