// The selection rules: which special entries each command takes, the
// attribute and date tests, and the name and extension filters.
#include "system/selection.h"
#include "platform/attributes.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

// Derives the attribute letters from the same bits, so the two forms in a record can't disagree.
// The default date and size are filler for tests that look at other fields.
DirectoryRecord record(std::uint8_t bits, int year = 1987, int month = 1, int day = 1,
                       int hour = 12, int minute = 0) {
    DirectoryRecord r;
    r.attribute_bits = bits;
    r.attributes = attribute_letters(bits);
    r.date = encode_date(year, month, day);
    r.time = encode_time(hour, minute);
    r.size = encode_size(10);
    return r;
}

// The criteria are left empty throughout, so the outcome depends only on the command and the kind
// of entry.
TEST(Selection, InclusionRulesByCommand) {
    const DirectoryRecord dir = record(platform::attribute::kDirectory);
    const DirectoryRecord label = record(platform::attribute::kVolume);
    const DirectoryRecord plain = record(platform::attribute::kArchive);
    struct Case {
        CommandId command;
        bool directory, volume_label, dots;
    };
    for (const Case c : {Case{CommandId::long_listing, true, true, true},
                         Case{CommandId::short_listing, true, true, true},
                         Case{CommandId::rename_files, true, true, false},
                         Case{CommandId::clear_attributes, true, false, false},
                         Case{CommandId::set_attributes, true, false, false},
                         Case{CommandId::delete_files, false, false, false},
                         Case{CommandId::copy, false, false, false}}) {
        // Entry names are eleven characters, eight of name and three of extension, without a dot.
        EXPECT_EQ(select_entry("SUB        ", dir, c.command, {}).has_value(), c.directory)
            << command_number(c.command);
        EXPECT_EQ(select_entry("WORK       ", label, c.command, {}).has_value(), c.volume_label)
            << command_number(c.command);
        // This entry has the same record as SUB, so only its name can set it apart. Renaming shows
        // the difference: it takes SUB but not "..".
        EXPECT_EQ(select_entry("..         ", dir, c.command, {}).has_value(), c.dots)
            << command_number(c.command);
        EXPECT_EQ(select_entry("FILE    TXT", plain, c.command, {}), std::optional<char>('9'));
    }
    // The value returned is a class digit: '1' for a volume label, '2' for a directory and '9' for
    // a plain file, so in rising order labels come first and files last.
    EXPECT_EQ(select_entry("SUB        ", dir, CommandId::long_listing, {}),
              std::optional<char>('2'));
    EXPECT_EQ(select_entry("WORK       ", label, CommandId::long_listing, {}),
              std::optional<char>('1'));
}

TEST(Selection, AttributeSetAndClear) {
    // Criteria name an attribute by its letter, while the records are built from bits.
    SelectionCriteria archived;
    archived.must_be_set = 'A';
    SelectionCriteria not_archived;
    not_archived.must_be_clear = 'A';
    EXPECT_TRUE(select_entry("X          ", record(platform::attribute::kArchive),
                             CommandId::delete_files, archived));
    EXPECT_FALSE(select_entry("X          ", record(0), CommandId::delete_files, archived));
    EXPECT_FALSE(select_entry("X          ", record(platform::attribute::kArchive),
                              CommandId::delete_files, not_archived));
    // The read-only bit doesn't count as the archive bit, nor does it keep the entry from being
    // selected for deletion.
    EXPECT_TRUE(select_entry("X          ", record(platform::attribute::kReadOnly),
                             CommandId::delete_files, not_archived));
}

TEST(Selection, DateWindowIsInclusiveAndHonoursTheTime) {
    SelectionCriteria january;
    ASSERT_TRUE(parse_date_bound("870101", "", january.after));
    // Four blanks mean no time, just like an empty string. Without a time the upper bound reaches
    // to the end of its day, so January 31 at 23:59 is still inside.
    ASSERT_TRUE(parse_date_bound("870131", "    ", january.before));
    // The time defaults to midnight, so in(1987, 2, 1) tests the first minute after the window.
    const auto in = [&](int y, int m, int d, int h = 0, int mi = 0) {
        return select_entry("X          ", record(0, y, m, d, h, mi), CommandId::delete_files,
                            january)
            .has_value();
    };
    EXPECT_TRUE(in(1987, 1, 1, 0, 0));
    EXPECT_TRUE(in(1987, 1, 31, 23, 59));
    EXPECT_FALSE(in(1986, 12, 31, 23, 59));
    EXPECT_FALSE(in(1987, 2, 1));
    // The month and day fit, but the year is compared too.
    EXPECT_FALSE(in(2007, 1, 15));

    SelectionCriteria noon;
    ASSERT_TRUE(parse_date_bound("870101", "1200", noon.after));
    EXPECT_FALSE(
        select_entry("X          ", record(0, 1987, 1, 1, 11, 59), CommandId::delete_files, noon));
    EXPECT_TRUE(
        select_entry("X          ", record(0, 1987, 1, 1, 12, 0), CommandId::delete_files, noon));
    // The time counts only on the day of the bound: 8:00 is earlier than 12:00, but January 2 is
    // already past the bound.
    EXPECT_TRUE(
        select_entry("X          ", record(0, 1987, 1, 2, 8, 0), CommandId::delete_files, noon));

    // The year 25 must be read as 2025, although 87 above means 1987. Read as 1925, the bound
    // would let the 1999 record through.
    SelectionCriteria this_century;
    ASSERT_TRUE(parse_date_bound("250101", "", this_century.after));
    EXPECT_TRUE(
        select_entry("X          ", record(0, 2025, 6, 1), CommandId::delete_files, this_century));
    EXPECT_FALSE(
        select_entry("X          ", record(0, 1999, 6, 1), CommandId::delete_files, this_century));
    // Five digits are refused; the bound is not looked at afterwards.
    DateBound bad;
    EXPECT_FALSE(parse_date_bound("87010", "", bad));
}

TEST(Selection, FiltersSearchTheWholePaddedField) {
    SelectionCriteria contains;
    contains.name_filter = {FilterKind::contains, "RE"};
    SelectionCriteria excludes;
    excludes.name_filter = {FilterKind::excludes, "RE"};
    const DirectoryRecord plain = record(0);
    // The two letters must be adjacent but may stand anywhere in the name: "ARE" matches at its
    // second character, while the R and E of "R       E  " are eight places apart.
    for (const auto& [name, has_re] :
         std::vector<std::pair<std::string, bool>>{{"REPORT  TXT", true},
                                                   {"PRE     TXT", true},
                                                   {"ARE        ", true},
                                                   {"R       E  ", false},
                                                   {"MEMO    DOC", false}}) {
        EXPECT_EQ(select_entry(name, plain, CommandId::delete_files, contains).has_value(), has_re)
            << name;
        // Excluding must be the exact opposite of containing for the same text.
        EXPECT_EQ(select_entry(name, plain, CommandId::delete_files, excludes).has_value(), !has_re)
            << name;
    }
    // Eight characters fill the name field, so the pattern fits only at its start and each "?"
    // also matches a blank. That turns the search into a prefix test: "ABC" is left out, while
    // "XABC" is kept although it contains AB.
    SelectionCriteria starts_with;
    starts_with.name_filter = {FilterKind::excludes, "AB??????"};
    EXPECT_FALSE(select_entry("ABC     TXT", plain, CommandId::delete_files, starts_with));
    EXPECT_TRUE(select_entry("XABC    TXT", plain, CommandId::delete_files, starts_with));
    // The extension is searched in the same way, so the X in the middle of TXT is enough.
    SelectionCriteria by_extension;
    by_extension.extension_filter = {FilterKind::contains, "X"};
    EXPECT_TRUE(select_entry("A       TXT", plain, CommandId::delete_files, by_extension));
    EXPECT_FALSE(select_entry("A       DOC", plain, CommandId::delete_files, by_extension));
}

}  // namespace
}  // namespace tuvo
