// The editor's search: patterns with "?" in memory and over the blocks of a
// real file (matches across the border of two blocks, at the end, from a start
// offset, abandoned between blocks), and hex strings.
#include "tools/editor/byte_search.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/drives.h"
#include "platform/location.h"
#include "tests/support/run_tuvo.h"

namespace tuvo {
namespace {

constexpr std::size_t npos = std::string_view::npos;

TEST(FindPattern, WildcardsStartsAndEnds) {
    struct Case {
        std::string_view data;
        std::string_view pattern;
        std::size_t from;
        std::size_t expected;
    };
    const Case cases[] = {
        {"xxABCxx", "A?C", 0, 2}, {"xxAQCxx", "A?C", 0, 2}, {"xxABxx", "A?C", 0, npos},
        {"ABC", "ABC", 0, 0},     {"xxABC", "ABC", 0, 2},  // at the very end
        {"xxAB", "ABC", 0, npos},                          // cut off by the end
        {"ABCABC", "ABC", 1, 3},                           // from an offset
        {"AAAB", "AAB", 0, 1},                             // a false start overlapping the match
        {"xyz", "???", 0, 0},  // only wildcards: the first place it fits
        {"xy", "???", 0, npos},   {"aXbYc", "?Y?", 0, 2},  // the literal run in the middle
        {"ab?cd", "b?c", 0, 1},  // a "?" in the data is a byte like any other
    };
    for (const Case& c : cases)
        EXPECT_EQ(find_pattern(c.data, c.pattern, c.from), c.expected)
            << c.data << " / " << c.pattern << " from " << c.from;
}

TEST(HexString, GroupsOfOneOrTwoDigits) {
    EXPECT_EQ(parse_hex_string("41 3F 43").value(), "A?C");
    EXPECT_EQ(parse_hex_string(" 1 ff  a0 ").value(), std::string("\x01\xFF\xA0"));
    for (const std::string_view bad : {"", "   ", "413", "4G", "41,42", "0x41"}) {
        const Result<std::string> parsed = parse_hex_string(bad);
        ASSERT_FALSE(parsed.ok()) << bad;
        EXPECT_EQ(parsed.error().id, MessageId::invalid_hex_string);
    }
}

class FileSearchTest : public ::testing::Test {
  protected:
    FileSearchTest() : drives({{'C', dir.path().string(), ""}}, dir.path().string()) {}

    platform::DosFile file_of(const std::string& content) {
        dir.write("DATA.BIN", content);
        auto location = platform::locate(drives, 'C', "DATA.BIN");
        EXPECT_TRUE(location.ok());
        auto opened = platform::DosFile::open_for_reading(*location);
        EXPECT_TRUE(opened.ok());
        return std::move(opened).value();
    }

    test::TempDir dir;
    platform::Drives drives;
};

TEST_F(FileSearchTest, FindsMatchesAcrossBlockBordersAndAtTheEnd) {
    constexpr std::size_t kBlock = FileSearch::kBlockSize;
    std::string content(3 * kBlock, 'x');
    content.replace(kBlock - 2, 5, "NEEDL");    // across the first border
    content.replace(2 * kBlock - 1, 3, "A?C");  // the "?" of the data at the border
    content.replace(content.size() - 4, 4, "TAIL");
    const platform::DosFile file = file_of(content);
    int between_blocks = 0;
    FileSearch search([&](std::uint64_t) {
        ++between_blocks;
        return true;
    });
    EXPECT_EQ(search.find(file, 0, "NEEDL").offset, kBlock - 2);
    EXPECT_EQ(search.find(file, kBlock - 1, "NEEDL").end, FileSearchResult::End::not_found)
        << "a match that starts before the start is not found";
    EXPECT_EQ(search
                  .find(file, 0,
                        "A\x3F"
                        "C")
                  .offset,
              2 * kBlock - 1);
    between_blocks = 0;
    const FileSearchResult tail = search.find(file, 0, "T?IL");
    EXPECT_EQ(tail.end, FileSearchResult::End::found);
    EXPECT_EQ(tail.offset, content.size() - 4);
    EXPECT_EQ(between_blocks, 2) << "asked between each two of the three blocks";
    EXPECT_EQ(search.find(file, 0, "TAILS").end, FileSearchResult::End::not_found);
    EXPECT_EQ(search.find(file, content.size() + 10, "x").end, FileSearchResult::End::not_found);
}

TEST_F(FileSearchTest, AbandonedBetweenBlocks) {
    const platform::DosFile file = file_of(std::string(4 * FileSearch::kBlockSize, 'x') + "END");
    int asked = 0;
    FileSearch search([&](std::uint64_t) { return ++asked < 2; });
    EXPECT_EQ(search.find(file, 0, "END").end, FileSearchResult::End::cancelled);
    EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace tuvo
