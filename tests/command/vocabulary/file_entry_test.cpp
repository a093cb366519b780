// The file list's records: the layouts round-trip and put the name where the
// browser looks, the text forms of dates and sizes keep their order across
// their boundaries and fit their fields, and the attribute letters.
#include "command/vocabulary/file_entry.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/attributes.h"
#include "tests/command/vocabulary/entry_fields.h"

namespace tuvo {
namespace {

using test::file;

// The size field is a fixed array with no terminating zero, so the string is built from its
// bounds. The result compares and prints like any other string.
std::string text(const std::array<char, kSizeWidth>& size) {
    return {size.begin(), size.end()};
}

TEST(FileEntry, LayoutsRoundTripAndPutTheNameWhereTheBrowserLooks) {
    // The date, time and size differ from one another, so two fields swapped by a layout would
    // show up in the comparisons below.
    const EntryFields original = file("REPORT  TXT", 1234, 2024, 12, 31, 23, 59);
    // The sort keys are numbered from 1 to 5, and each one has its own record layout. A new key
    // needs a higher bound here.
    for (int key = 1; key <= 5; ++key) {
        EntryText record{};
        pack_entry(original, static_cast<SortKey>(key), record);
        // A record does not say which layout it uses, so it must be unpacked with the key it was
        // packed with.
        const EntryFields back = unpack_entry(record, static_cast<SortKey>(key));
        EXPECT_EQ(back.name, original.name);
        EXPECT_EQ(back.date, original.date);
        EXPECT_EQ(back.time, original.time);
        EXPECT_EQ(back.size, original.size);
        EXPECT_EQ(back.attributes, original.attributes);
        // A freshly packed record carries '0' at the mark offset, which is the unmarked state.
        EXPECT_EQ(record[kMarkOffset], '0');
        // name_column counts from 1 while the record is indexed from 0, hence the minus 1. The
        // character found there must be the first letter of REPORT.
        const char at_name =
            record[static_cast<std::size_t>(name_column(static_cast<SortKey>(key)) - 1)];
        EXPECT_EQ(at_name, 'R') << "key " << key;
    }
    // The columns differ because the sort field stands before the name. Sorting by size leaves
    // nine columns ahead of it, eight of which hold the size text.
    EXPECT_EQ(name_column(SortKey::unsorted), 2);
    EXPECT_EQ(name_column(SortKey::size), 10);
    EXPECT_EQ(name_column(SortKey::extension), 5);
    EXPECT_EQ(name_column(SortKey::date_time), 12);
}

TEST(FileEntry, DatesKeepTheirOrderAcrossTheCenturyAndShowTwoDigitYears) {
    // Neighbouring dates straddle the places where plain two-digit years would break the order: 99
    // to 00 at the century, and 09 to 10 at the change of decade.
    const std::vector<std::array<int, 3>> dates = {{1980, 1, 1},   {1999, 12, 31}, {2000, 1, 1},
                                                   {2009, 12, 31}, {2010, 1, 1},   {2026, 12, 22},
                                                   {2099, 12, 31}};
    for (std::size_t i = 1; i < dates.size(); ++i) {
        const auto a = encode_date(dates[i - 1][0], dates[i - 1][1], dates[i - 1][2]);
        const auto b = encode_date(dates[i][0], dates[i][1], dates[i][2]);
        // The dates are compared as text because the records are ordered by their characters. The
        // stored form must therefore sort correctly even though the displayed year has two digits.
        EXPECT_LT(std::string(a.begin(), a.end()), std::string(b.begin(), b.end())) << i;
    }
    EXPECT_EQ(display_date(encode_date(2026, 12, 22)), "12-22-26");
    // The month is padded with a blank but the day with a zero, as " 1-02-00" below shows.
    EXPECT_EQ(display_date(encode_date(1987, 3, 17)), " 3-17-87");
    EXPECT_EQ(display_date(encode_date(2000, 1, 2)), " 1-02-00");
    EXPECT_EQ(display_time(encode_time(9, 15)), " 9:15");
    std::array<char, kDateWidth> typed{};
    // A typed date is six digits in the order year, month, day. The year 87 is read as 1987 and 26
    // as 2026, and a shorter text is refused.
    ASSERT_TRUE(encode_typed_date("870101", typed));
    EXPECT_EQ(typed, encode_date(1987, 1, 1));
    ASSERT_TRUE(encode_typed_date("260105", typed));
    EXPECT_EQ(typed, encode_date(2026, 1, 5));
    EXPECT_FALSE(encode_typed_date("8701", typed));
}

TEST(FileEntry, SizesSortAsTextAcrossEveryUnitBoundaryAndShowInEightColumns) {
    // The values sit on both sides of each change of unit. For example, 10,239,998,976 is
    // 9,999,999 times 1024, the largest K value with seven digits, and one byte more moves on to
    // M.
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
    // Each text must be strictly smaller than the next, so two neighbouring sizes may not collapse
    // into the same text.
    for (std::size_t i = 1; i < sizes.size(); ++i)
        EXPECT_LT(text(encode_size(sizes[i - 1])), text(encode_size(sizes[i])))
            << sizes[i - 1] << " vs " << sizes[i];
    EXPECT_EQ(text(encode_size(512)), "     512");
    EXPECT_EQ(display_size(encode_size(99'999'999)), "99999999");
    // Units round up: 100,000,000 / 1024 is 97656.25 and shows as 97657K.
    EXPECT_EQ(display_size(encode_size(100'000'000)), "  97657K");
    EXPECT_EQ(display_size(encode_size(10'239'998'977ULL)), "   9766M");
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
    // A size stays in plain digits as long as these fit the width: eleven digits fit in 11, but
    // twelve become K. Division rounds up, so 214,871,825,589 gives 209835768K. When even the
    // largest unit is too wide, the leftmost characters are lost, as 7216T shows.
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
        // Only the last width characters of the expected text count. The twelve-character "
        // 16777216T" loses one blank for width 11. An expected text shorter than its width would
        // make the subtraction wrap and substr throw.
        EXPECT_EQ(size_text(c.bytes, c.width), c.text.substr(c.text.size() - c.width))
            << c.bytes << " in " << c.width;
        EXPECT_EQ(size_text(c.bytes, c.width).size(), c.width);
    }
}

TEST(FileEntry, AttributeLettersFollowBitOrder) {
    // The letters are packed to the left in bit order, lowest bit first, and blanks fill the rest
    // of the eight columns. A clear bit leaves no gap.
    const auto letters =
        attribute_letters(platform::attribute::kReadOnly | platform::attribute::kDirectory |
                          platform::attribute::kArchive);
    EXPECT_EQ(std::string(letters.begin(), letters.end()), "RDA     ");
    // With all eight bits set there is no room left for padding, so this pins the letter of every
    // bit.
    const auto all = attribute_letters(0xFF);
    EXPECT_EQ(std::string(all.begin(), all.end()), "RHSVDAxN");
}

}  // namespace
}  // namespace tuvo
