// The text reader of the viewer and the printer: line ends, the 160-character
// cut, NUL, Ctrl-Z, skipping, going back, and whole-file reading of small files
// against block reading of large ones.
#include "command/viewer/text_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/command/host_file.h"
#include "tests/support/run_tuvo.h"

namespace tuvo {
namespace {

using test::HostFile;
using test::TempDir;

// Reads content to its end through next_line, which returns false once no line is left. The
// default buffer holds the small test texts whole, while a smaller one makes the reader work block
// by block.
std::vector<std::string> all_lines(const std::string& content, std::size_t buffer_size = 61440) {
    TempDir dir;
    HostFile file(dir.write("t.txt", content));
    std::vector<unsigned char> buffer(buffer_size);
    TextReader reader(file, buffer);
    std::vector<std::string> lines;
    std::string line;
    while (reader.next_line(line))
        lines.push_back(line);
    return lines;
}

TEST(TextReader, LinesEndAtLineFeedsAndAtCtrlZ) {
    struct Case {
        std::string content;
        std::vector<std::string> lines;
    };
    // A last line without a line end still counts, but a line end at the very end adds no empty
    // line. Ctrl-Z after some text still yields that text, while at the start of a line it yields
    // nothing. The last literal is split because the a of "after" would otherwise be read as
    // another hex digit of \x1A.
    const std::vector<Case> cases = {
        {"", {}},
        {"abc", {"abc"}},
        {"abc\r\n", {"abc"}},
        {"abc\r\ndef\n", {"abc", "def"}},
        {"\r\n\r\n", {"", ""}},
        {"a\rb\r\n", {"a\rb"}},
        {"one\r\ntwo\x1Athree\r\n", {"one", "two"}},
        {"\x1A"
         "after\r\n",
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(all_lines(c.content), c.lines) << c.content;
    // The length is given because a plain literal would stop at the NUL and leave only "a". The
    // NUL comes back as a space.
    EXPECT_EQ(all_lines(std::string("a\0b\r\n", 5)), std::vector<std::string>{"a b"});
}

TEST(TextReader, LongLinesAreCutAt160AndTheRestSkipped) {
    const std::string long_line(200, 'x');
    const auto lines = all_lines(long_line + "\r\nnext\r\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(160, 'x'));
    EXPECT_EQ(lines[1], "next");
    // A carriage return just past the cut belongs to the line end, not to the line.
    EXPECT_EQ(all_lines(std::string(160, 'y') + "\r\n")[0], std::string(160, 'y'));
    // A Ctrl-Z in the skipped part still ends the file.
    EXPECT_EQ(all_lines(std::string(170, 'z') + "\x1A" + "more\r\n").size(), 1u);
}

TEST(TextReader, SmallBuffersGiveTheSameLinesAsAWholeFile) {
    // Lengths run from 0 to 189, so 29 of the lines exceed 160 characters and their skipped rest
    // must also survive block borders. The 300 lines and the unended tail make 301.
    std::string content;
    for (int i = 0; i < 300; ++i)
        content += std::string(static_cast<std::size_t>(i % 190), static_cast<char>('a' + i % 26)) +
                   "\r\n";
    content += "tail without line end";
    const auto whole = all_lines(content);
    EXPECT_EQ(whole.size(), 301u);
    // Seven bytes hold less than most of the lines, so a line is pieced together from many blocks.
    EXPECT_EQ(all_lines(content, 7), whole);
    EXPECT_EQ(all_lines(content, 256), whole);
}

TEST(TextReader, SkippingCountsLinesAndGoingBackReusesAWholeFile) {
    TempDir dir;
    std::string content;
    for (int i = 1; i <= 100; ++i)
        content += "line " + std::to_string(i) + "\r\n";
    HostFile file(dir.write("t.txt", content));
    std::vector<unsigned char> buffer(61440);
    TextReader reader(file, buffer);
    EXPECT_EQ(reader.skip_lines(10), 10u);
    const std::uint64_t eleventh = reader.position();
    // Asking for more lines than remain returns the number passed: 100 less the 10 already
    // skipped.
    EXPECT_EQ(reader.skip_lines(1000), 90u);
    EXPECT_FALSE(reader.more());
    reader.seek(eleventh);
    std::string line;
    ASSERT_TRUE(reader.next_line(line));
    EXPECT_EQ(line, "line 11");
    EXPECT_EQ(file.reads, 1) << "a file that fits the buffer is read once";
}

TEST(TextReader, SkipsOfEverySizeLandWhereLineByLineReadingLands) {
    // Lines of 0 to 150 characters, so that a 64-byte block holds none, one or many line ends.
    TempDir dir;
    // The text is over 200,000 bytes, so neither buffer size below holds it whole.
    std::string content;
    for (int i = 0; i < 3000; ++i)
        content += std::string(static_cast<std::size_t>((i * 37) % 151), 'x') + "\n";
    content += "last";
    HostFile file(dir.write("t.txt", content));
    const auto whole = all_lines(content);
    for (const std::size_t buffer_size : {std::size_t{61440}, std::size_t{200}}) {
        for (const std::uint64_t step : {1u, 2u, 5u, 24u, 31u, 43u, 64u, 1000u}) {
            std::vector<unsigned char> buffer(buffer_size);
            TextReader reader(file, buffer);
            std::uint64_t line = 0;
            std::string text;
            while (line + step < whole.size()) {
                ASSERT_EQ(reader.skip_lines(step), step);
                line += step;
                const std::uint64_t at = reader.position();
                ASSERT_TRUE(reader.next_line(text));
                ASSERT_EQ(text, whole[line]) << "step " << step << " line " << line;
                // Goes back over the line just read for checking, so that the next skip starts at
                // its beginning and line stays in step.
                reader.seek(at);
            }
            EXPECT_EQ(reader.skip_lines(step), whole.size() - line) << "step " << step;
        }
    }
}

}  // namespace
}  // namespace tuvo
