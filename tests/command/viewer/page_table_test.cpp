// The viewer's page table: every page stays reachable when the table is full.
#include "command/viewer/page_table.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tuvo {
namespace {

TEST(PageTable, KeepsEveryPageReachableWhenFull) {
    PageTable table(0, 4);
    for (std::uint64_t page = 2; page <= 20; ++page)
        table.record(page, page * 100);
    EXPECT_EQ(table.known_pages(), 20u);
    EXPECT_EQ(table.stride(), 8u);
    // Entries for pages 1, 9 and 17 remain; every page is reached from the one before it.
    EXPECT_EQ(table.nearest(1).page, 1u);
    EXPECT_EQ(table.nearest(8).page, 1u);
    EXPECT_EQ(table.nearest(12).position, 900u);
    EXPECT_EQ(table.nearest(20).page, 17u);
    EXPECT_EQ(table.nearest(500).page, 17u) << "never beyond the known pages";
    table.record(5, 3000);  // known already: ignored
    EXPECT_EQ(table.nearest(5).position, 0u);
    // Pages up to the next entry page may be passed without their positions.
    EXPECT_EQ(table.next_entry_page(20), 25u);
    table.pass(24);
    table.record(25, 2500);
    EXPECT_EQ(table.nearest(24).page, 17u);
    EXPECT_EQ(table.nearest(26).position, 2500u);
}

}  // namespace
}  // namespace tuvo
