// The file list's records and operations: the layouts sort by their keys, the
// text forms of dates and sizes keep their order across their boundaries, and
// sort, reverse, re-sort, removal, refresh and marks keep the list and its
// totals right.
#include "system/file_list.h"
#include "platform/attributes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace tuvo {
namespace {

// Takes the name as eight characters plus three of extension, without the dot, and builds an entry
// whose defaults let a test give just the fields it varies. Kind and attribute bits are
// independent, so a directory or label has to pass both.
EntryFields file(std::string_view name11, std::uint64_t bytes, int year = 1987, int month = 1,
                 int day = 1, int hour = 12, int minute = 0, char kind = kKindFile,
                 std::uint8_t bits = platform::attribute::kArchive) {
    EntryFields fields;
    fields.kind = kind;
    fields.name = list_name(name11);
    fields.date = encode_date(year, month, day);
    fields.time = encode_time(hour, minute);
    fields.attributes = attribute_letters(bits);
    fields.size = encode_size(bytes);
    return fields;
}

// Goes through unpack because the name's place in a record depends on the list's sort key. Indexes
// count from 1.
std::string name_of(const FileList& list, std::size_t index) {
    const EntryFields fields = list.unpack(index);
    return {fields.name.begin(), fields.name.end()};
}

std::vector<std::string> names(const FileList& list) {
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= list.count(); ++i)
        out.push_back(name_of(list, i));
    return out;
}

// Gives the stored form that sorting compares, not the form display_size shows.
std::string text(const std::array<char, kSizeWidth>& size) {
    return {size.begin(), size.end()};
}

// Packs the same fields in each of the five layouts and reads them back with the same key.
// Unpacking with another key would take the fields from the wrong places.
TEST(FileEntry, LayoutsRoundTripAndPutTheNameWhereTheBrowserLooks) {
    const EntryFields original = file("REPORT  TXT", 1234, 2024, 12, 31, 23, 59);
    for (int key = 1; key <= 5; ++key) {
        EntryText record{};
        pack_entry(original, static_cast<SortKey>(key), record);
        const EntryFields back = unpack_entry(record, static_cast<SortKey>(key));
        EXPECT_EQ(back.name, original.name);
        EXPECT_EQ(back.date, original.date);
        EXPECT_EQ(back.time, original.time);
        EXPECT_EQ(back.size, original.size);
        EXPECT_EQ(back.attributes, original.attributes);
        EXPECT_EQ(record[kMarkOffset], '0');
        // name_column counts from 1 and the record from 0, hence the - 1.
        const char at_name =
            record[static_cast<std::size_t>(name_column(static_cast<SortKey>(key)) - 1)];
        EXPECT_EQ(at_name, 'R') << "key " << key;
    }
    EXPECT_EQ(name_column(SortKey::unsorted), 2);
    // The name stands behind the sort field: size leaves nine columns before it, one more than a
    // size's eight characters, and extension leaves four, one more than its three.
    EXPECT_EQ(name_column(SortKey::size), 10);
    EXPECT_EQ(name_column(SortKey::extension), 5);
    EXPECT_EQ(name_column(SortKey::date_time), 12);
}

// Encoded dates are compared as plain text, so two-digit years would fail here: 00 for 2000 would
// sort before 99 for 1999. The neighbouring pairs cross the turn of the century and of a decade.
TEST(FileEntry, DatesKeepTheirOrderAcrossTheCenturyAndShowTwoDigitYears) {
    const std::vector<std::array<int, 3>> dates = {{1980, 1, 1},   {1999, 12, 31}, {2000, 1, 1},
                                                   {2009, 12, 31}, {2010, 1, 1},   {2026, 12, 22},
                                                   {2099, 12, 31}};
    for (std::size_t i = 1; i < dates.size(); ++i) {
        const auto a = encode_date(dates[i - 1][0], dates[i - 1][1], dates[i - 1][2]);
        const auto b = encode_date(dates[i][0], dates[i][1], dates[i][2]);
        EXPECT_LT(std::string(a.begin(), a.end()), std::string(b.begin(), b.end())) << i;
    }
    EXPECT_EQ(display_date(encode_date(2026, 12, 22)), "12-22-26");
    EXPECT_EQ(display_date(encode_date(1987, 3, 17)), " 3-17-87");
    // The month is padded with a blank but the day with a zero.
    EXPECT_EQ(display_date(encode_date(2000, 1, 2)), " 1-02-00");
    EXPECT_EQ(display_time(encode_time(9, 15)), " 9:15");
    std::array<char, kDateWidth> typed{};
    // Six digits are read as year, month and day, with the century added: 87 becomes 1987 and 26
    // becomes 2026. Four digits are refused.
    ASSERT_TRUE(encode_typed_date("870101", typed));
    EXPECT_EQ(typed, encode_date(1987, 1, 1));
    ASSERT_TRUE(encode_typed_date("260105", typed));
    EXPECT_EQ(typed, encode_date(2026, 1, 5));
    EXPECT_FALSE(encode_typed_date("8701", typed));
}

// The sizes lie on both sides of each change of form. Eight columns hold 99,999,999 as bytes, or
// seven digits and a unit letter: 9,999,999 x 1024 = 10,239,998,976 is the last size in K, and one
// byte more needs M.
TEST(FileEntry, SizesSortAsTextAcrossEveryUnitBoundaryAndShowInEightColumns) {
    const std::vector<std::uint64_t> sizes = {0,
                                              512,
                                              1024,
                                              9'999'999,
                                              10'000'000,
                                              99'999'999,
                                              100'000'000,
                                              100'001'025,
                                              10'239'998'976ULL,
                                              10'239'998'977ULL,
                                              10'485'758'951'424ULL,
                                              10'485'758'951'425ULL,
                                              0x7fff'ffff'ffff'ffffULL};
    // Strictly less, so no two of these sizes may share a text. The stored form must differ from
    // the shown one, because a blank sorts before a digit and "  97657K" would come before
    // "99999999".
    for (std::size_t i = 1; i < sizes.size(); ++i)
        EXPECT_LT(text(encode_size(sizes[i - 1])), text(encode_size(sizes[i])))
            << sizes[i - 1] << " vs " << sizes[i];
    EXPECT_EQ(text(encode_size(512)), "     512");
    EXPECT_EQ(display_size(encode_size(99'999'999)), "99999999");
    // Units round up: 100,000,000 / 1024 is 97,656.25 and shows as 97657K.
    EXPECT_EQ(display_size(encode_size(100'000'000)), "  97657K");
    EXPECT_EQ(display_size(encode_size(10'239'998'977ULL)), "   9766M");
    // One byte short of 2^63, divided by 2^40, rounds up to 2^23 = 8388608.
    EXPECT_EQ(display_size(encode_size(0x7fff'ffff'ffff'ffffULL)), "8388608T");
    for (std::uint64_t s : sizes)
        EXPECT_EQ(display_size(encode_size(s)).size(), 8u);
}

TEST(FileEntry, SizeTextsFitTheirFieldOnTheLimitAndPastIt) {
    struct Case {
        std::uint64_t bytes;
        std::size_t width;
        std::string text;
    };
    // Bytes are used while their digits fit the width: 99,999,999,999 fills 11 columns, and one
    // more gives 97656250K, an exact division by 1024. 214,871,825,589 leaves a remainder of 181
    // and rounds up to 209835768K.
    const Case cases[] = {
        {0, 11, "          0"},
        {99'999'999'999ULL, 11, "99999999999"},
        {100'000'000'000ULL, 11, "  97656250K"},
        {214'871'825'589ULL, 11, " 209835768K"},
        {9'999'999'999ULL, 10, "9999999999"},
        {10'000'000'000ULL, 10, "  9765625K"},
        {0xffff'ffff'ffff'ffffULL, 11, "   16777216T"},
        {0xffff'ffff'ffff'ffffULL, 5, "7216T"},
    };
    for (const Case& c : cases) {
        // An expected text may be longer than the field, and its last width characters count: the
        // 12-character 16777216T entry loses one blank at width 11. A field too narrow for the
        // number keeps its right end, so width 5 gives 7216T.
        EXPECT_EQ(size_text(c.bytes, c.width), c.text.substr(c.text.size() - c.width))
            << c.bytes << " in " << c.width;
        EXPECT_EQ(size_text(c.bytes, c.width).size(), c.width);
    }
}

// Letters of set bits are packed to the left in bit order, without gaps for clear bits, then
// filled with blanks to eight.
TEST(FileEntry, AttributeLettersFollowBitOrder) {
    const auto letters =
        attribute_letters(platform::attribute::kReadOnly | platform::attribute::kDirectory |
                          platform::attribute::kArchive);
    EXPECT_EQ(std::string(letters.begin(), letters.end()), "RDA     ");
    const auto all = attribute_letters(0xFF);
    EXPECT_EQ(std::string(all.begin(), all.end()), "RHSVDAxN");
}

// The entries are appended out of order and chosen so that each field sorts them differently. The
// last size and B.BAT's differ by one byte across the change from bytes to K. The key is given to
// clear() because sort() takes none. The exact byte count goes in beside the fields, whose size
// text may be rounded.
FileList sample(SortKey key) {
    FileList list;
    list.clear(key);
    list.append(file("B       COM", 1024), 1024);
    list.append(file("A       BAT", 512, 1988), 512);
    list.append(file("B       BAT", 100'000'000, 2001), 100'000'000);
    list.append(
        file("DOS        ", 0, 1987, 1, 1, 12, 0, kKindDirectory, platform::attribute::kDirectory),
        0);
    list.append(file("WORK       ", 0, 1987, 1, 1, 12, 0, kKindLabel, platform::attribute::kVolume),
                0);
    list.append(file("A       COM", 99'999'999, 1987, 1, 2), 99'999'999);
    return list;
}

// Label and directory lead under every key, whatever their size or date. By extension, both BAT
// files precede the COM files and the name settles ties; by date, the files run from 1 and 2
// January 1987 to 1988 and 2001.
TEST(FileList, EachKeySortsLabelThenDirectoriesThenFilesByItsField) {
    struct Case {
        SortKey key;
        std::vector<std::string> order;
    };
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
    // Without a call to sort() the order of appending stands.
    FileList unsorted = sample(SortKey::unsorted);
    EXPECT_EQ(name_of(unsorted, 1), "B       .COM");
    EXPECT_EQ(unsorted.total_bytes(), 1024u + 512u + 100'000'000u + 99'999'999u);
}

// reverse() turns the present order round and does not sort: this list was never sorted, so its
// last appended entry comes first. The flag flips with every call.
TEST(FileList, ReverseIsTheExactReverseAndTwiceRestoresAscendingOrder) {
    FileList list = sample(SortKey::unsorted);
    list.reverse();
    EXPECT_TRUE(list.descending());
    EXPECT_EQ(names(list),
              (std::vector<std::string>{"B       .COM", "B       .BAT", "A       .COM",
                                        "A       .BAT", "DOS     .   ", "WORK    .   "}));
    list.reverse();
    EXPECT_FALSE(list.descending());
    EXPECT_EQ(name_of(list, 1), "WORK    .   ");
    EXPECT_EQ(name_of(list, 6), "B       .COM");
}

TEST(FileList, ResortRepacksEveryEntryAndClearsTheDescendingFlag) {
    FileList list = sample(SortKey::name);
    list.sort();
    // After the sort by name, entry 3 is A.BAT. Reversing moves it to place 4 of 6, and sorting by
    // size brings it back to 3 as the smallest file, so the mark has to travel with its entry.
    list.set_mark(3, true);
    list.reverse();
    list.resort(SortKey::size);
    EXPECT_FALSE(list.descending());
    EXPECT_EQ(list.sort_key(), SortKey::size);
    EXPECT_EQ(name_of(list, 3), "A       .BAT");
    EXPECT_TRUE(list.marked(3));
    // The largest file, B.BAT, is last. Reading its size correctly shows that its record was
    // rebuilt in the new layout.
    const EntryFields fields = list.unpack(6);
    EXPECT_EQ(display_size(fields.size), "  97657K");
}

TEST(FileList, SortHandlesEveryShapeOfInputUpToCapacity) {
    // A fixed seed gives the same sizes on every run.
    std::mt19937 random(7);
    for (std::size_t count : {0u, 1u, 2u, 10u, 11u, 12u, 100u, 499u, 500u}) {
        for (int shape = 0; shape < 3; ++shape) {
            FileList list;
            list.clear(SortKey::size);
            std::vector<std::uint64_t> sizes(count);
            // Shape 0 is random, with likely duplicates below 5000, shape 1 is already ascending
            // and shape 2 descending.
            for (std::size_t i = 0; i < count; ++i)
                sizes[i] = shape == 0 ? random() % 5000 : shape == 1 ? i : count - i;
            for (std::size_t i = 0; i < count; ++i) {
                char name[16];
                // F, seven digits and three blanks make the 11 characters of a name. The number
                // makes it unique, so entries of equal size still have a definite order.
                std::snprintf(name, sizeof name, "F%07zu   ", i);
                ASSERT_TRUE(list.append(file(std::string_view(name, 11), sizes[i]), sizes[i]));
            }
            list.sort();
            for (std::size_t i = 2; i <= list.count(); ++i)
                ASSERT_LE(list.entry(i - 1).bytes, list.entry(i).bytes);
            // Records are compared whole. Strictly less holds even for equal sizes, because the
            // unique names differ.
            for (std::size_t i = 2; i <= list.count(); ++i)
                ASSERT_LT(std::memcmp(list.entry(i - 1).text.data(), list.entry(i).text.data(),
                                      kEntryWidth),
                          0);
        }
    }
    FileList full;
    full.clear(SortKey::name);
    // The same name is accepted again and again, so the list does not reject duplicates; the limit
    // is the number of entries.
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
    // The size changes from 512 to 700 while mark and place stay, so the marked total goes from
    // 1536 to 1536 - 512 + 700 = 1724.
    list.refresh(3, file("A       BAT", 700, 1990), 700);
    EXPECT_TRUE(list.marked(3));
    EXPECT_EQ(list.marked_bytes(), 1724u);
    EXPECT_EQ(list.total_bytes(), 700u + 1024u + 100'000'000u + 99'999'999u);
    // Removing a marked entry takes its 700 bytes from both totals and moves later entries up one,
    // so A.COM becomes entry 3.
    list.remove(3);
    EXPECT_EQ(list.count(), 5u);
    EXPECT_EQ(name_of(list, 3), "A       .COM");
    EXPECT_EQ(list.marked_count(), 1u);
    EXPECT_EQ(list.marked_bytes(), 1024u);
    EXPECT_EQ(list.total_bytes(), 1024u + 100'000'000u + 99'999'999u);
    // B.COM is the one entry still marked, so the overall total falls to its 1024 bytes.
    list.keep_marked();
    EXPECT_EQ(names(list), std::vector<std::string>{"B       .COM"});
    EXPECT_EQ(list.total_bytes(), 1024u);
}

}  // namespace
}  // namespace tuvo
