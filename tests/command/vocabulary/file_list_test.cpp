// The file list's operations: each key sorts by its field, and sort, reverse,
// re-sort, removal, refresh and marks keep the list and its totals right.
#include "command/vocabulary/file_list.h"
#include "platform/attributes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/command/vocabulary/entry_fields.h"

namespace tuvo {
namespace {

using test::file;

// Positions count from 1. The result is the twelve-character list form with its dot, such as "B
// .COM", and not the eleven characters given to file().
std::string name_of(const FileList& list, std::size_t index) {
    const EntryFields fields = list.unpack(index);
    return {fields.name.begin(), fields.name.end()};
}

std::vector<std::string> names(const FileList& list) {
    std::vector<std::string> out;
    // The loop runs from 1 up to and including count(), because the list numbers its entries from
    // 1.
    for (std::size_t i = 1; i <= list.count(); ++i)
        out.push_back(name_of(list, i));
    return out;
}

// The entries are added in an order that matches none of the sorted results, so a sort that does
// nothing cannot pass. The key is set by clear() before the first append.
FileList sample(SortKey key) {
    FileList list;
    list.clear(key);
    list.append(file("B       COM", 1024), 1024);
    list.append(file("A       BAT", 512, 1988), 512);
    // This size and the 99,999,999 below lie on either side of the change from bytes to K, so
    // sorting by size has to cross a unit boundary.
    list.append(file("B       BAT", 100'000'000, 2001), 100'000'000);
    // The directory and the label carry no bytes, so they add nothing to the totals that the tests
    // expect.
    list.append(
        file("DOS        ", 0, 1987, 1, 1, 12, 0, kKindDirectory, platform::attribute::kDirectory),
        0);
    list.append(file("WORK       ", 0, 1987, 1, 1, 12, 0, kKindLabel, platform::attribute::kVolume),
                0);
    // One day later than B.COM, which makes the order by date unambiguous.
    list.append(file("A       COM", 99'999'999, 1987, 1, 2), 99'999'999);
    return list;
}

TEST(FileList, EachKeySortsLabelThenDirectoriesThenFilesByItsField) {
    struct Case {
        SortKey key;
        std::vector<std::string> order;
    };
    // The label and the directory lead under every key. Where the extensions are equal the name
    // decides: A.BAT, B.BAT, then A.COM, B.COM.
    const std::vector<Case> cases = {
        {SortKey::name,
         {"WORK    .   ", "DOS     .   ", "A       .BAT", "A       .COM", "B       .BAT",
          "B       .COM"}},
        {SortKey::size,
         {"WORK    .   ", "DOS     .   ", "A       .BAT", "B       .COM", "A       .COM",
          "B       .BAT"}},
        {SortKey::extension,
         {"WORK    .   ", "DOS     .   ", "A       .BAT", "B       .BAT", "A       .COM",
          "B       .COM"}},
        {SortKey::date_time,
         {"WORK    .   ", "DOS     .   ", "B       .COM", "A       .COM", "A       .BAT",
          "B       .BAT"}},
    };
    for (const Case& c : cases) {
        FileList list = sample(c.key);
        list.sort();
        EXPECT_EQ(names(list), c.order) << static_cast<int>(c.key);
    }
    // This list is never sorted, so its first entry is still the first one appended.
    FileList unsorted = sample(SortKey::unsorted);
    EXPECT_EQ(name_of(unsorted, 1), "B       .COM");
    EXPECT_EQ(unsorted.total_bytes(), 1024u + 512u + 100'000'000u + 99'999'999u);
}

TEST(FileList, ReverseIsTheExactReverseAndTwiceRestoresAscendingOrder) {
    // Nothing has sorted this list yet. The first reverse gives the descending order of the names
    // and not the append order turned round.
    FileList list = sample(SortKey::unsorted);
    list.reverse();
    EXPECT_TRUE(list.descending());
    EXPECT_EQ(names(list),
              (std::vector<std::string>{"B       .COM", "B       .BAT", "A       .COM",
                                        "A       .BAT", "DOS     .   ", "WORK    .   "}));
    // The second reverse leads to ascending order, with WORK first, and not back to the order in
    // which the entries were added.
    list.reverse();
    EXPECT_FALSE(list.descending());
    EXPECT_EQ(name_of(list, 1), "WORK    .   ");
    EXPECT_EQ(name_of(list, 6), "B       .COM");
}

TEST(FileList, ResortRepacksEveryEntryAndClearsTheDescendingFlag) {
    FileList list = sample(SortKey::name);
    list.sort();
    // Position 3 is A.BAT here. The reverse moves it to position 4 of 6 and the sort by size back
    // to 3, so the mark must travel with the entry.
    list.set_mark(3, true);
    list.reverse();
    list.resort(SortKey::size);
    EXPECT_FALSE(list.descending());
    EXPECT_EQ(list.sort_key(), SortKey::size);
    EXPECT_EQ(name_of(list, 3), "A       .BAT");
    EXPECT_TRUE(list.marked(3));
    // Position 6 is the largest file, B.BAT with 100,000,000 bytes. Its size must survive the
    // change from the name layout to the size layout.
    const EntryFields fields = list.unpack(6);
    EXPECT_EQ(display_size(fields.size), "  97657K");
}

TEST(FileList, SortHandlesEveryShapeOfInputUpToCapacity) {
    // The fixed seed gives the same sizes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (std::size_t count : {0u, 1u, 2u, 10u, 11u, 12u, 100u, 499u, 500u}) {
        for (int shape = 0; shape < 3; ++shape) {
            FileList list;
            list.clear(SortKey::size);
            std::vector<std::uint64_t> sizes(count);
            // Shape 0 is random with possible duplicates, shape 1 is already ascending, and shape
            // 2 is descending from count to 1.
            for (std::size_t i = 0; i < count; ++i)
                sizes[i] = shape == 0 ? random() % 5000 : shape == 1 ? i : count - i;
            for (std::size_t i = 0; i < count; ++i) {
                char name[16];
                // One letter, seven digits and three blanks make exactly the eleven characters
                // that file() is given. The number keeps every name unique.
                std::snprintf(name, sizeof name, "F%07zu   ", i);
                ASSERT_TRUE(list.append(file(std::string_view(name, 11), sizes[i]), sizes[i]));
            }
            list.sort();
            // Starting at 2 skips the comparison for lists of no entries or one. Equal sizes are
            // allowed here.
            for (std::size_t i = 2; i <= list.count(); ++i)
                ASSERT_LE(list.entry(i - 1).bytes, list.entry(i).bytes);
            // The whole record must be strictly ascending. Unique names make this possible even
            // where the sizes are equal.
            for (std::size_t i = 2; i <= list.count(); ++i)
                ASSERT_LT(std::memcmp(list.entry(i - 1).text.data(), list.entry(i).text.data(),
                                      kEntryWidth),
                          0);
        }
    }
    FileList full;
    full.clear(SortKey::name);
    // The same name is appended every time, so a full list depends on the number of entries alone
    // and duplicates are accepted.
    for (std::size_t i = 0; i < FileList::kCapacity; ++i)
        full.append(file("X          ", 1), 1);
    EXPECT_TRUE(full.full());
    EXPECT_FALSE(full.append(file("Y          ", 1), 1));
}

TEST(FileList, RemoveRefreshAndMarksKeepTheTotals) {
    FileList list = sample(SortKey::name);
    list.sort();
    list.set_mark(3, true);  // A.BAT, 512
    list.set_mark(6, true);  // B.COM, 1024
    EXPECT_EQ(list.marked_count(), 2u);
    EXPECT_EQ(list.marked_bytes(), 1536u);
    // The refreshed entry keeps its mark, and both totals change by the difference: 1536 - 512 +
    // 700 = 1724.
    list.refresh(3, file("A       BAT", 700, 1990), 700);
    EXPECT_TRUE(list.marked(3));
    EXPECT_EQ(list.marked_bytes(), 1724u);
    EXPECT_EQ(list.total_bytes(), 700u + 1024u + 100'000'000u + 99'999'999u);
    // Removing a marked entry also takes it out of the marked count and bytes, 1724 - 700 = 1024,
    // and the entries behind it move up by one.
    list.remove(3);
    EXPECT_EQ(list.count(), 5u);
    EXPECT_EQ(name_of(list, 3), "A       .COM");
    EXPECT_EQ(list.marked_count(), 1u);
    EXPECT_EQ(list.marked_bytes(), 1024u);
    EXPECT_EQ(list.total_bytes(), 1024u + 100'000'000u + 99'999'999u);
    // Dropping the unmarked entries must lower the overall total too, which then equals the marked
    // bytes.
    list.keep_marked();
    EXPECT_EQ(names(list), std::vector<std::string>{"B       .COM"});
    EXPECT_EQ(list.total_bytes(), 1024u);
}

}  // namespace
}  // namespace tuvo
