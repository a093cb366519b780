// The line cutter of command files: line ends, the 77-character capacity, NUL
// bytes, Ctrl-Z, block boundaries and resuming at a carried offset.
#include "system/command_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tuvo {
namespace {

// Feeds byte strings held in memory to the line cutter through a read callback and compares the
// lines that come out. The callback answers like a file: it copies what is left from the offset,
// less than asked near the end, and 0 from the end on. It holds a reference, so the string must
// outlive the cutter. Some tests collect all lines at once, others step through them to watch the
// offset.
ReadAt read_from(const std::string& bytes) {
    return [&bytes](std::uint64_t offset, char* buffer, std::size_t size) -> std::size_t {
        if (offset >= bytes.size()) return 0;
        const std::size_t count = std::min<std::size_t>(size, bytes.size() - offset);
        std::copy_n(bytes.data() + offset, count, buffer);
        return count;
    };
}

std::vector<std::string> all_lines(const std::string& bytes, std::uint64_t offset = 0) {
    CommandFileLines lines(read_from(bytes), offset);
    std::vector<std::string> out;
    std::string line;
    while (lines.next_line(line))
        out.push_back(line);
    return out;
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(CommandFileLines, CutsLinesAsTyped) {
    const std::string x77(77, 'x');
    // The NUL case gives its length, 5, because the literal would otherwise end at the NUL. The
    // Ctrl-Z literal is split because C is a hex digit and would join the \x1A escape. A line end
    // right after 77 characters belongs to that line and adds no empty one; 80 characters come out
    // as 77 and 3.
    const std::vector<LineCase> cases = {
        {"crlf", "A\r\nB\r\n", {"A", "B"}},
        {"lf and no final end", "A\nB", {"A", "B"}},
        {"lone cr", "A\rB\r", {"A", "B"}},
        {"empty lines stay", "\r\n\nA\r\n", {"", "", "A"}},
        {"nul reads as blank", std::string("A\0B\r\n", 5), {"A B"}},
        {"ctrl-z ends the file",
         "A\r\nB\x1A"
         "C\r\nD\r\n",
         {"A", "B"}},
        {"ctrl-z alone", "\x1A", {}},
        {"empty file", "", {}},
        {"77 characters and their end", x77 + "\r\nY\r\n", {x77, "Y"}},
        {"77 characters and lf", x77 + "\nY", {x77, "Y"}},
        {"longer line goes on", x77 + "yyy\r\nZ", {x77, "yyy", "Z"}},
        {"two capacities", x77 + x77 + "\r\n", {x77, x77}},
        {"a line written in utf-8", "echo caf\xc3\xa9\r\n", {"echo caf\x82"}},
        {"code page 437 as it stands",
         "echo caf\x82\r\n\xc9\xcd\r\n",
         {"echo caf\x82", "\xc9\xcd"}},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(all_lines(c.bytes), c.lines) << c.name;
    }
}

// If the LF at the start of the second block were taken as a line end of its own, an empty line
// would come before AB and the count would be 56.
TEST(CommandFileLines, LineEndSplitAcrossBlocks) {
    std::string bytes(CommandFileLines::kBlockSize - 1, 'x');
    bytes += "\r\nAB\r\n";  // CR ends the first block, its LF begins the next
    const std::vector<std::string> lines = all_lines(bytes);
    ASSERT_EQ(lines.size(), 55u);  // 4095 characters are 53 full lines and one of 14
    EXPECT_EQ(lines[53], std::string(14, 'x'));
    EXPECT_EQ(lines[54], "AB");
}

TEST(CommandFileLines, ResumesAtTheOffsetAfterTheLastLine) {
    const std::string bytes = "FIRST\r\nSECOND\r\nTHIRD";
    CommandFileLines lines(read_from(bytes), 0);
    std::string line;
    ASSERT_TRUE(lines.next_line(line));
    // FIRST is 5 characters and its CR LF 2 more, so a new cutter started at 7 begins with SECOND.
    EXPECT_EQ(lines.offset(), 7u);
    EXPECT_EQ(all_lines(bytes, lines.offset()), (std::vector<std::string>{"SECOND", "THIRD"}));
}

TEST(CommandFileLines, BinaryContentEndsWithShortLines) {
    std::mt19937 random(42);
    std::string bytes(200000, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() % 256);
    // A Ctrl-Z would end the file early, and the check that the offset reaches bytes.size() could
    // not hold.
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\x1A'), bytes.end());
    CommandFileLines lines(read_from(bytes), 0);
    std::string line;
    std::uint64_t last = 0;
    std::size_t count = 0;
    while (lines.next_line(line)) {
        EXPECT_LE(line.size(), CommandFileLines::kLineCapacity);
        EXPECT_EQ(line.find('\0'), std::string::npos);
        // The offset has to grow with each line, or the loop might not end.
        EXPECT_GT(lines.offset(), last);
        last = lines.offset();
        ++count;
    }
    EXPECT_EQ(lines.offset(), bytes.size());
    EXPECT_GT(count, 0u);
}

TEST(CommandFileLines, ReadErrorEndsTheFile) {
    CommandFileLines lines([](std::uint64_t, char*, std::size_t) -> std::size_t { return 0; }, 0);
    std::string line;
    EXPECT_FALSE(lines.next_line(line));
    // The second call checks that the cutter stays at its end.
    EXPECT_FALSE(lines.next_line(line));
}

}  // namespace
}  // namespace tuvo
