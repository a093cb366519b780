// The text scanner against a plain reading of the rules: a reader that takes
// one character at a time, on random texts fed in chunks of random sizes; and
// the matching, piece and tab rules, the byte count and the byte pass on their own.
#include "files/text_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo {
namespace {

// Checks a fast implementation against a slow, plain one by comparing results for equality. Random
// texts go through reference_scan, which walks the file by index, and through scanned, which
// drives TextScanner in the order space, scan, finish; both return lists of this record, so line
// numbers, piece contents and order must agree. Smaller tests fix single rules with hand-written
// text. For the byte pass, pass_one_by_one plays the reference and pass_bytes must give the same
// result and marks with each sweep that can run.
struct Found {
    std::uint64_t line;
    std::string piece;
    bool operator==(const Found&) const = default;
};

// The rules read one character at a time: pieces of at most 160 characters up
// to a carriage return or line feed, NUL as a blank, Ctrl+Z ending the file.
std::vector<Found> reference_scan(const std::string& file, const std::string& text) {
    const SearchPattern pattern(text);
    std::vector<Found> found;
    std::uint64_t line = 0;
    bool continuation = false;
    std::size_t i = 0;
    while (i < file.size() && file[i] != 0x1A) {
        // A piece that continues an overlong line keeps the number of the piece before it, so only
        // the start of a real line counts up. An empty line still counts and gives an empty piece.
        if (!continuation) ++line;
        std::string piece;
        bool ended = false;
        while (i < file.size() && file[i] != 0x1A && piece.size() < kLinePieceWidth) {
            const char ch = file[i];
            if (ch == '\r' || ch == '\n') {
                ++i;
                if (ch == '\r' && i < file.size() && file[i] == '\n') ++i;
                ended = true;
                break;
            }
            piece.push_back(ch == '\0' ? ' ' : ch);
            ++i;
        }
        // A line end right after the 160th character belongs to this piece. Without this step, 160
        // characters and a line feed would give a second, empty piece, and the next line's text
        // would begin one piece later.
        if (!ended && piece.size() == kLinePieceWidth && i < file.size() &&
            (file[i] == '\r' || file[i] == '\n')) {
            const char ch = file[i++];
            if (ch == '\r' && i < file.size() && file[i] == '\n') ++i;
            ended = true;
        }
        // Only a full piece with no line end carries its line on: 400 characters give pieces of
        // 160, 160 and 80 under one number.
        continuation = !ended && piece.size() == kLinePieceWidth;
        if (pattern.found_in(piece)) found.push_back({line, piece});
    }
    return found;
}

// Sizes are taken from chunk_sizes in turn, starting over at the end of the list. The list must
// not be empty, and a size of zero would leave the position where it is and loop forever.
std::vector<Found> scanned(const std::string& file, const std::string& text,
                           const std::vector<std::size_t>& chunk_sizes) {
    const SearchPattern pattern(text);
    TextScanner scanner(pattern);
    std::vector<Found> found;
    const MatchHandler collect = [&](const PieceMatch& match) {
        // The piece is copied into a string of its own, so the result does not depend on how long
        // the scanner keeps the matched text.
        found.push_back({match.line_number, std::string(match.piece)});
        return true;
    };
    std::size_t at = 0;
    std::size_t next_size = 0;
    while (at < file.size()) {
        const std::size_t size =
            std::min(file.size() - at, chunk_sizes[next_size++ % chunk_sizes.size()]);
        auto space = scanner.space();
        std::copy_n(file.data() + at, size, space.data());
        at += size;
        // The handler above never asks for a stop, so a false here comes from the scanner itself.
        // The feeding then ends without a call to finish.
        if (!scanner.scan(size, collect)) return found;
    }
    // The last line may have no line end, so its text can still be waiting when the chunks run
    // out. An empty file comes straight here.
    scanner.finish(collect);
    return found;
}

TEST(TextScan, AgreesWithTheCharacterByCharacterRules) {
    // The fixed seed makes each run build the same texts, so a failing round can be repeated.
    std::mt19937 random(12345);
    const std::string alphabet = "ab?c\r\n\t\0 A";
    const std::vector<std::string> texts = {"ab",    "a?c", "?b", "b?",    "??",
                                            "abcab", "c",   " ",  "cab A", "A?ab c"};
    for (int round = 0; round < 400; ++round) {
        std::string file;
        const std::size_t length = random() % 2000;
        const bool long_lines = round % 3 == 0;
        for (std::size_t i = 0; i < length; ++i) {
            // In every third round 40 extra picks lie outside the alphabet and turn into 'a'. Line
            // ends become rarer and lines longer, which gives pieces a chance to reach their full
            // width.
            const std::size_t pick =
                random() % (long_lines ? alphabet.size() + 40 : alphabet.size());
            file.push_back(pick < alphabet.size() ? (pick == 7 ? '\0' : alphabet[pick]) : 'a');
        }
        if (round % 17 == 0) file.insert(file.size() / 2, 1, 0x1A);
        // The three sizes differ widely, and the small one, 1 to 7 bytes, can part a carriage
        // return from its line feed or cut a match in two. Adding 1 keeps out a size of zero.
        const std::vector<std::size_t> chunks = {1 + random() % 400, 1 + random() % 7,
                                                 TextScanner::kChunkSize};
        for (const auto& text : texts) {
            ASSERT_EQ(scanned(file, text, chunks), reference_scan(file, text))
                << "round " << round << " text " << text;
        }
    }
}

TEST(TextScan, QuestionMarkMatchesAnyCharacterAndCaseCounts) {
    const SearchPattern pattern("A?C");
    EXPECT_TRUE(pattern.found_in("xxABCxx"));
    EXPECT_TRUE(pattern.found_in("A-C"));
    EXPECT_FALSE(pattern.found_in("abc"));
    EXPECT_FALSE(pattern.found_in("AC"));
    EXPECT_FALSE(SearchPattern("ABCDE").found_in("ABCD"));
    EXPECT_TRUE(SearchPattern("???").found_in("xyz"));
    EXPECT_FALSE(SearchPattern("???").found_in("xy"));
}

// The 400 characters make pieces 0-159, 160-319 and 320-399. ABCD at 158-161 leaves AB in the
// first and CD in the second, so neither piece matches, while QQ at 300 lies wholly in the second.
TEST(TextScan, OverlongLinesArePiecesOfOneLineNumber) {
    std::string line(400, 'x');
    line.replace(158, 4, "ABCD");  // crosses the first piece boundary
    line.replace(300, 2, "QQ");
    const std::string file = "first\r\n" + line + "\r\nQQ last";
    const auto across = scanned(file, "ABCD", {TextScanner::kChunkSize});
    EXPECT_TRUE(across.empty());
    const auto found = scanned(file, "QQ", {97});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].line, 2u);
    EXPECT_EQ(found[0].piece.size(), 160u);  // the second piece, 160-319
    EXPECT_EQ(found[1].line, 3u);
}

TEST(TextScan, CtrlZEndsTheFileAndNulReadsAsBlank) {
    // The length 8 keeps the NUL, where a plain literal would end the string. The text after \x1A
    // is joined on separately because its letters a and b would be read as more digits of the
    // escape.
    const std::string file = std::string("a\0b\r\nab\x1A", 8) + "ab after the end\r\n";
    const auto found = scanned(file, "a b", {TextScanner::kChunkSize});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].line, 1u);
    EXPECT_EQ(found[0].piece, "a b");
    EXPECT_EQ(scanned(file, "after", {TextScanner::kChunkSize}).size(), 0u);
}

TEST(TextScan, HandlerStopsTheScan) {
    const SearchPattern pattern("x");
    TextScanner scanner(pattern);
    const std::string file = "x\nx\nx\n";
    std::copy(file.begin(), file.end(), scanner.space().data());
    int calls = 0;
    // The handler returns false on its first call, as 1 < 1 does not hold, so the matches on the
    // second and third lines are never reported.
    EXPECT_FALSE(scanner.scan(file.size(), [&](const PieceMatch&) { return ++calls < 1; }));
    EXPECT_EQ(calls, 1);
}

TEST(TextScan, TabsExpandToMultiplesOfEight) {
    EXPECT_EQ(expand_tabs("\tX"), std::string(8, ' ') + "X");
    EXPECT_EQ(expand_tabs("1234567\tX"), "1234567 X");
    EXPECT_EQ(expand_tabs("1234567890123\tX"), "1234567890123   X");
    // After 158 characters the tab fills columns 159 and 160, which leaves no room for the X
    // within the piece width.
    EXPECT_EQ(expand_tabs(std::string(158, 'a') + "\tX").size(), kLinePieceWidth);
}

TEST(TextScan, CountsBytesAtEveryAlignment) {
    std::string data(5000, 'a');
    for (std::size_t i = 0; i < data.size(); i += 3)
        data[i] = '\n';
    // Moving the start by 0 to 8 bytes shifts both the alignment and the length of the tail.
    for (std::size_t offset = 0; offset < 9; ++offset) {
        const std::size_t expected = static_cast<std::size_t>(
            std::count(data.begin() + static_cast<std::ptrdiff_t>(offset), data.end(), '\n'));
        EXPECT_EQ(count_byte(data.data() + offset, data.size() - offset, '\n'), expected);
    }
}

// The pass byte by byte: what pass_bytes must give, and the marks it must make.
BytePass pass_one_by_one(std::string_view data, char value, std::uint64_t first,
                         std::uint64_t every, std::vector<std::uint64_t>& marks, char stop) {
    BytePass pass;
    std::uint64_t next = first;
    for (; pass.length < data.size() && pass.marks < marks.size(); ++pass.length) {
        if (data[pass.length] == stop) {
            pass.stopped = true;
            break;
        }
        // A mark is the length just past the byte that completes a stretch. With first 3 and every
        // 2, marks follow the 3rd, 5th and 7th hits. The stop byte is tested earlier and is not
        // part of the length.
        if (data[pass.length] == value && ++pass.found == next) {
            marks[pass.marks++] = pass.length + 1;
            next += every;
        }
    }
    return pass;
}

TEST(TextScan, PassesOverBytesMarkingStretchesUpToTheLastOrTheStop) {
    // Sparse and dense stretches of line feeds, so that a 64-byte block holds none,
    // one or many; the stop byte stands in several places of a group or block.
    std::string data;
    for (int i = 0; data.size() < 3000; ++i)
        data += std::string(static_cast<std::size_t>(i % 9 < 6 ? (i * 31) % 140 : 0), 'x') + "\n";
    struct Stretches {
        std::uint64_t first;
        std::uint64_t every;
        std::size_t marks;
    };
    // The data has 59 line feeds, so a first of 64 or 1000 is never reached and the pass runs to
    // the end or the stop. {1, 1, 1} ends after one hit, and {1, 1, 500} leaves slots unused.
    const std::vector<Stretches> stretches = {
        {1, 1, 1},       {2, 2, 1},   {5, 5, 1},   {40, 40, 1}, {64, 64, 1},
        {1000, 1000, 1}, {1, 1, 500}, {3, 2, 100}, {7, 24, 20}, {50, 300, 5},
    };
    // Every sweep this processor can make.
    std::vector<ByteSweep> sweeps;
    for (const ByteSweep sweep : {ByteSweep::narrow, ByteSweep::avx2, ByteSweep::avx512}) {
        if (sweep_available(sweep)) sweeps.push_back(sweep);
    }
    for (const std::size_t stop_at :
         {std::size_t{0}, std::size_t{63}, std::size_t{64}, std::size_t{255}, std::size_t{256},
          std::size_t{1500}, std::size_t{2999}, data.size()}) {
        std::string text = data;
        // The last position equals the size, so that text keeps no stop byte. With offset 1 or 33,
        // a stop at 0 falls before the view and must have no effect.
        if (stop_at < text.size()) text[stop_at] = '\x1A';
        for (const std::size_t offset : {0, 1, 33}) {
            const std::string_view from = std::string_view(text).substr(offset);
            for (const Stretches& s : stretches) {
                std::vector<std::uint64_t> expected_marks(s.marks), marks(s.marks);
                const BytePass expected =
                    pass_one_by_one(from, '\n', s.first, s.every, expected_marks, '\x1A');
                for (const ByteSweep sweep : sweeps) {
                    // Clearing the marks keeps one sweep's values from hiding what the next fails
                    // to write. Unused slots are compared too, so they must stay zero.
                    std::fill(marks.begin(), marks.end(), 0);
                    const BytePass pass = pass_bytes(sweep, from.data(), from.size(), '\n', s.first,
                                                     s.every, marks, '\x1A');
                    const std::string where =
                        "sweep " + std::to_string(static_cast<int>(sweep)) + " stop " +
                        std::to_string(stop_at) + " offset " + std::to_string(offset) + " first " +
                        std::to_string(s.first) + " every " + std::to_string(s.every);
                    EXPECT_EQ(pass.length, expected.length) << where;
                    EXPECT_EQ(pass.found, expected.found) << where;
                    EXPECT_EQ(pass.stopped, expected.stopped) << where;
                    ASSERT_EQ(pass.marks, expected.marks) << where;
                    EXPECT_EQ(marks, expected_marks) << where;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tuvo
