// The text scanner against a plain reading of the rules: a reader that takes
// one character at a time, on random texts fed in chunks of random sizes; and
// the matching, piece and tab rules on their own.
#include "files/text_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"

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

// The scanner fed the file in chunks of the given sizes, in turn; with flag_last the
// chunk that brings the last bytes says so, as a caller that knows the size does.
std::vector<Found> scanned(const std::string& file, const std::string& text,
                           const std::vector<std::size_t>& chunk_sizes, bool flag_last = false) {
    const SearchPattern pattern(text);
    TextScanner scanner(pattern);
    std::vector<Found> found;
    const MatchHandler collect = [&](const PieceMatch& match) {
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
        if (!scanner.scan(size, collect, flag_last && at == file.size())) return found;
    }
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

// Files made of lines of one kind each: what the lines may be made of, how long they
// may be and how they may end. Each line may hold one of the snippets, anywhere or
// across a 160-character piece boundary.
struct LineMix {
    const char* name;
    std::string filler;
    std::vector<std::size_t> lengths;
    std::vector<std::string> ends;
    bool ctrl_z;  // one Ctrl+Z somewhere in the file
};

std::string generated_file(const LineMix& mix, std::mt19937& random) {
    const std::vector<std::string> snippets = {"quix", "x quix", std::string("x\0quix", 6), "q\tix",
                                               "quiquix"};
    std::string file;
    const std::size_t lines = 1 + random() % 12;
    for (std::size_t n = 0; n < lines; ++n) {
        std::string line;
        const std::size_t length = mix.lengths[random() % mix.lengths.size()];
        for (std::size_t i = 0; i < length; ++i)
            line.push_back(mix.filler[random() % mix.filler.size()]);
        if (random() % 3 != 0) {
            const std::string& snippet = snippets[random() % snippets.size()];
            std::size_t where = random() % (line.size() + 1);
            if (random() % 2 == 0 && line.size() > kLinePieceWidth)
                where = kLinePieceWidth * (1 + random() % (line.size() / kLinePieceWidth)) -
                        random() % (snippet.size() + 1);
            line.insert(std::min(where, line.size()), snippet);
        }
        file += line;
        if (n + 1 < lines || random() % 2 == 0) file += mix.ends[random() % mix.ends.size()];
    }
    if (mix.ctrl_z) file.insert(random() % (file.size() + 1), 1, 0x1A);
    return file;
}

TEST(TextScan, AgreesWithTheRulesOnEveryKindOfLine) {
    const std::string nul_and_tab("xy\0\t q", 6);
    const std::vector<LineMix> mixes = {
        {"line feeds", "xyz q", {0, 12, 70}, {"\n"}, false},
        {"CR LF", "xyz q", {0, 12, 70}, {"\r\n"}, false},
        {"carriage returns alone", "xyz q", {0, 12, 70}, {"\r"}, false},
        {"mixed line ends", "xyz q", {0, 5, 70}, {"\n", "\r\n", "\r", "\n\r", "\r\r\n"}, false},
        {"NUL and tabs", nul_and_tab, {0, 30, 90}, {"\n", "\r\n"}, false},
        {"long lines", "xyz q", {159, 160, 161, 319, 320, 321, 500}, {"\n", "\r\n", "\r"}, false},
        {"long lines with NUL", nul_and_tab, {160, 320, 400}, {"\n", "\r"}, false},
        {"Ctrl+Z", nul_and_tab, {0, 40, 200}, {"\n", "\r\n", "\r"}, true},
        {"no line end", "xyz q", {1500, 2000}, {""}, true},
    };
    const std::vector<std::string> texts = {"quix", "q?ix", "?uix", "quix?", "??", "x q",
                                            "ix q", "q",    "x?q",  "q ",    "z?"};
    const std::vector<std::vector<std::size_t>> chunk_plans = {
        {1}, {7}, {160}, {161}, {4096}, {TextScanner::kChunkSize}, {13, 1, 160, 400}};
    std::mt19937 random(2024);
    for (const LineMix& mix : mixes) {
        for (int round = 0; round < 12; ++round) {
            const std::string file = generated_file(mix, random);
            for (const auto& text : texts) {
                const std::vector<Found> expected = reference_scan(file, text);
                for (std::size_t plan = 0; plan < chunk_plans.size(); ++plan) {
                    for (const bool flag_last : {false, true}) {
                        ASSERT_EQ(scanned(file, text, chunk_plans[plan], flag_last), expected)
                            << mix.name << ", round " << round << ", text '" << text
                            << "', chunk plan " << plan << (flag_last ? ", last flagged" : "");
                    }
                }
            }
        }
    }
}

// A UTF-8 file is scanned as its cells, whatever chunk boundaries cut its sequences:
// pieces of 160 characters, "?" one character, the text in code page 437. The first
// chunk decides how the file is read (callers read 64 KiB or the whole file first).
TEST(TextScan, Utf8FilesAreScannedAsOneCellACharacter) {
    std::string long_line;
    for (int i = 0; i < 120; ++i)
        long_line += "\u00e9\u65e5";
    std::string file =
        "caf\u00e9 cr\u00e8me\r\n\u00fc"
        "ber\n" +
        long_line + "\u00e9nd\n";
    for (int i = 0; i < 3; ++i)
        file += long_line + "\n";
    const std::string cells = cp437::utf8_cells(file);
    for (const std::string text : {"\x82", "\x82nd", "?ber", "cr?me", "\xfe\x82"}) {
        const std::vector<Found> expected = reference_scan(cells, text);
        EXPECT_FALSE(expected.empty()) << text;
        for (const std::size_t size :
             {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{4096}})
            EXPECT_EQ(scanned(file, text, {700, size}), expected) << text << " " << size;
    }
}

// In a file not read as UTF-8 the typed text is found as its code page 437 bytes and as
// its UTF-8 form, and the pieces are the file's bytes.
TEST(TextScan, OtherFilesAreSearchedForBothFormsOfTheText) {
    const std::string file =
        "\x81"
        "ber\nnone\n\xc3\xbc"
        "ber \xff\n";
    for (const std::size_t size : {std::size_t{2}, std::size_t{4096}})
        EXPECT_EQ(scanned(file,
                          "\x81"
                          "b",
                          {size}),
                  (std::vector<Found>{{1,
                                       "\x81"
                                       "ber"},
                                      {3,
                                       "\xc3\xbc"
                                       "ber \xff"}}));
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

TEST(TextScan, CountsLongRunsOfEmptyLines) {
    // More line ends in a row than a byte can count, in one chunk and across chunks.
    const std::string file = std::string(70000, '\n') + "quix\r" + std::string(9000, '\r') +
                             std::string(9000, '\n') + "quix";
    const std::vector<Found> expected = {{70001, "quix"}, {88001, "quix"}};
    EXPECT_EQ(scanned(file, "quix", {TextScanner::kChunkSize}, true), expected);
    EXPECT_EQ(scanned(file, "quix", {4096}), expected);
    EXPECT_EQ(reference_scan(file, "quix"), expected);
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

}  // namespace
}  // namespace tuvo
