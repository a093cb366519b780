// The text scanner of the search command: line pieces, "?" matching and
// the chunked search that looks at line ends, NUL and Ctrl+Z only where the
// text occurs.
#include "files/text_scan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/cp437.h"
#include "platform/processor.h"

namespace tuvo {
namespace {

using platform::has_avx2;

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfFile = 0x1A;
constexpr std::size_t kTabWidth = 8;

// Characters a piece never holds: the text can then never be found.
bool holds_unmatchable(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0\x1A", 4)) != std::string_view::npos;
}

// How seldom a byte occurs in everyday text, higher for rarer: the blank, then
// lower-case letters by their frequency in English, then capitals, digits and
// punctuation, then control codes and bytes above 7Fh.
int rarity(unsigned char byte) {
    constexpr std::string_view kLettersByFrequency = "etaoinshrdlcumwfgypbvkjxqz";
    if (byte == ' ') return 0;
    if (byte >= 'a' && byte <= 'z')
        return 1 + static_cast<int>(kLettersByFrequency.find(static_cast<char>(byte)));
    if (byte >= 'A' && byte <= 'Z')
        return 30 + static_cast<int>(kLettersByFrequency.find(static_cast<char>(byte - 'A' + 'a')));
    if (byte >= '0' && byte <= '9') return 40;
    if (byte > ' ' && byte < 0x7F) return 45;
    return 60;
}

// Whether the text stands at data[start].
bool stands_at(const char* data, std::size_t start, std::string_view text) {
    return std::memcmp(data + start, text.data(), text.size()) == 0;
}

// Where the first line feed, carriage return or Ctrl+Z stands, or length; holds_nul
// tells whether a NUL stands before it.
std::size_t line_end_bytewise(const char* data, std::size_t length, bool& holds_nul) {
    holds_nul = false;
    std::size_t i = 0;
    for (; i < length; ++i) {
        const char ch = data[i];
        if (ch == kLineFeed || ch == kCarriageReturn || ch == kEndOfFile) break;
        holds_nul = holds_nul || ch == '\0';
    }
    return i;
}

// The line ends before the first Ctrl+Z: line feeds, and carriage returns that no
// line feed follows (one at the end counts); returns where the Ctrl+Z stands, or length.
std::size_t line_ends_bytewise(const char* data, std::size_t length, std::size_t& line_ends) {
    line_ends = 0;
    std::size_t i = 0;
    for (; i < length && data[i] != kEndOfFile; ++i) {
        if (data[i] == kLineFeed ||
            (data[i] == kCarriageReturn && (i + 1 == length || data[i + 1] != kLineFeed)))
            ++line_ends;
    }
    return i;
}

#if defined(TUVO_WIDE_SCAN)
// Sixteen starting places at a time: a place is a candidate when both probe bytes
// stand at their offsets from it; only candidates are compared whole.
const char* find_with_probes(const char* data, std::size_t length, std::string_view text,
                             std::size_t first, std::size_t second) {
    const std::size_t starts = length - text.size() + 1;
    const __m128i want_first = _mm_set1_epi8(text[first]);
    const __m128i want_second = _mm_set1_epi8(text[second]);
    std::size_t i = 0;
    for (; i + 16 <= starts; i += 16) {
        const __m128i at_first =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + first));
        const __m128i at_second =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + second));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
            _mm_cmpeq_epi8(at_first, want_first), _mm_cmpeq_epi8(at_second, want_second))));
        while (mask != 0) {
            const std::size_t start = i + static_cast<std::size_t>(__builtin_ctz(mask));
            if (stands_at(data, start, text)) return data + start;
            mask &= mask - 1;
        }
    }
    for (; i < starts; ++i) {
        if (data[i + first] == text[first] && stands_at(data, i, text)) return data + i;
    }
    return nullptr;
}

// The first of the candidates marked in mask (bit n for data[n]) where the text stands,
// or null. Kept out of the search loops, which then hold everything in registers.
__attribute__((noinline)) const char* first_standing(const char* data, std::uint64_t mask,
                                                     std::string_view text) {
    for (; mask != 0; mask &= mask - 1) {
        const auto start = static_cast<std::size_t>(__builtin_ctzll(mask));
        if (stands_at(data, start, text)) return data + start;
    }
    return nullptr;
}

// The places among thirty-two where both probe bytes stand, as 0xFF bytes.
__attribute__((target("avx2"))) __m256i probe_marks(const char* at_first, const char* at_second,
                                                    __m256i want_first, __m256i want_second) {
    return _mm256_and_si256(
        _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at_first)),
                          want_first),
        _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at_second)),
                          want_second));
}

__attribute__((target("avx2"))) std::uint64_t marks_mask(__m256i marks) {
    return static_cast<unsigned>(_mm256_movemask_epi8(marks));
}

// The same, sixty-four places a step while no candidate turns up, on processors
// that have AVX2.
__attribute__((target("avx2"))) const char* find_with_wide_probes(const char* data,
                                                                  std::size_t length,
                                                                  std::string_view text,
                                                                  std::size_t first,
                                                                  std::size_t second) {
    const std::size_t starts = length - text.size() + 1;
    const __m256i want_first = _mm256_set1_epi8(text[first]);
    const __m256i want_second = _mm256_set1_epi8(text[second]);
    const char* const at_first = data + first;
    const char* const at_second = data + second;
    std::size_t i = 0;
    for (; i + 64 <= starts; i += 64) {
        const __m256i low = probe_marks(at_first + i, at_second + i, want_first, want_second);
        const __m256i high =
            probe_marks(at_first + i + 32, at_second + i + 32, want_first, want_second);
        const __m256i any = _mm256_or_si256(low, high);
        if (_mm256_testz_si256(any, any)) continue;
        if (const char* hit =
                first_standing(data + i, marks_mask(low) | marks_mask(high) << 32, text))
            return hit;
    }
    for (; i + 32 <= starts; i += 32) {
        const __m256i marks = probe_marks(at_first + i, at_second + i, want_first, want_second);
        if (_mm256_testz_si256(marks, marks)) continue;
        if (const char* hit = first_standing(data + i, marks_mask(marks), text)) return hit;
    }
    return find_with_probes(data + i, length - i, text, first, second);
}

// The sum of the thirty-two byte lanes.
__attribute__((target("avx2"))) std::size_t sum_lanes(__m256i lanes) {
    const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
    return static_cast<std::size_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                                    _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
}

// The count of a byte, thirty-two bytes at a time: each equal byte adds one to its
// lane, and the lanes are summed every 255 blocks, before one could overflow.
__attribute__((target("avx2"))) std::size_t count_byte_wide(const char* data, std::size_t length,
                                                            char value, std::size_t& counted) {
    const __m256i want = _mm256_set1_epi8(value);
    std::size_t count = 0;
    std::size_t i = 0;
    while (length - i >= 32) {
        __m256i lanes = _mm256_setzero_si256();
        const std::size_t blocks = std::min<std::size_t>((length - i) / 32, 255);
        for (std::size_t b = 0; b < blocks; ++b, i += 32) {
            const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
            lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(x, want));
        }
        count += sum_lanes(lanes);
    }
    counted = i;
    return count;
}

// The line feeds before the first carriage return or Ctrl+Z, counted in byte lanes
// as count_byte_wide does; returns where that byte stands, or length.
__attribute__((target("avx2"))) std::size_t line_feeds_before_special_wide(
    const char* data, std::size_t length, std::size_t& line_feeds) {
    const __m256i lf = _mm256_set1_epi8(kLineFeed);
    const __m256i cr = _mm256_set1_epi8(kCarriageReturn);
    const __m256i eof = _mm256_set1_epi8(kEndOfFile);
    std::size_t count = 0;
    std::size_t i = 0;
    // Sixty-four bytes a step while neither stands there (two line feeds at most
    // per lane and step), then thirty-two at a time to find where it stands.
    bool special_seen = false;
    while (!special_seen && length - i >= 64) {
        __m256i lanes = _mm256_setzero_si256();
        const std::size_t steps = std::min<std::size_t>((length - i) / 64, 127);
        for (std::size_t step = 0; step < steps; ++step, i += 64) {
            const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
            const __m256i high =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + 32));
            const __m256i special = _mm256_or_si256(
                _mm256_or_si256(_mm256_cmpeq_epi8(low, cr), _mm256_cmpeq_epi8(low, eof)),
                _mm256_or_si256(_mm256_cmpeq_epi8(high, cr), _mm256_cmpeq_epi8(high, eof)));
            if (!_mm256_testz_si256(special, special)) {
                special_seen = true;
                break;
            }
            lanes = _mm256_sub_epi8(_mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(low, lf)),
                                    _mm256_cmpeq_epi8(high, lf));
        }
        count += sum_lanes(lanes);
    }
    // The last block ends with the data and overlaps the one before: the line feeds
    // already counted there are masked out (a carriage return or Ctrl+Z would have
    // ended the count before).
    while (i < length && length >= 32) {
        const std::size_t block = std::min(i, length - 32);
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + block));
        const unsigned fresh = ~0U << (i - block);
        const auto feeds =
            static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, lf))) & fresh;
        const auto special = static_cast<unsigned>(_mm256_movemask_epi8(
            _mm256_or_si256(_mm256_cmpeq_epi8(x, cr), _mm256_cmpeq_epi8(x, eof))));
        if (special != 0) {
            const auto first = static_cast<unsigned>(__builtin_ctz(special));
            line_feeds =
                count + static_cast<std::size_t>(__builtin_popcount(feeds & ((1U << first) - 1)));
            return block + first;
        }
        count += static_cast<std::size_t>(__builtin_popcount(feeds));
        i = block + 32;
    }
    for (; i < length && data[i] != kCarriageReturn && data[i] != kEndOfFile; ++i)
        count += data[i] == kLineFeed ? 1 : 0;
    line_feeds = count;
    return i;
}

// The line ends before the first Ctrl+Z (line feeds, and carriage returns that no
// line feed follows: one at the end counts), thirty-two bytes at a time; returns
// where the Ctrl+Z stands, or length.
__attribute__((target("avx2"))) std::size_t line_ends_before_eof_wide(const char* data,
                                                                      std::size_t length,
                                                                      std::size_t& line_ends) {
    const __m256i lf = _mm256_set1_epi8(kLineFeed);
    const __m256i cr = _mm256_set1_epi8(kCarriageReturn);
    const __m256i eof = _mm256_set1_epi8(kEndOfFile);
    std::size_t count = 0;
    std::size_t i = 0;
    bool eof_seen = false;
    // Each block also reads the byte after it, to see whether a line feed follows
    // a carriage return; a byte adds one to its lane at most.
    while (!eof_seen && length - i > 32) {
        __m256i lanes = _mm256_setzero_si256();
        const std::size_t blocks = std::min<std::size_t>((length - i - 1) / 32, 255);
        for (std::size_t b = 0; b < blocks; ++b, i += 32) {
            const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
            const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + 1));
            const __m256i stop = _mm256_cmpeq_epi8(x, eof);
            if (!_mm256_testz_si256(stop, stop)) {
                eof_seen = true;
                break;
            }
            const __m256i lone_cr =
                _mm256_andnot_si256(_mm256_cmpeq_epi8(next, lf), _mm256_cmpeq_epi8(x, cr));
            lanes = _mm256_sub_epi8(_mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(x, lf)), lone_cr);
        }
        count += sum_lanes(lanes);
    }
    std::size_t rest_ends = 0;
    const std::size_t rest = line_ends_bytewise(data + i, length - i, rest_ends);
    line_ends = count + rest_ends;
    return i + rest;
}

// The same, thirty-two bytes at a time.
__attribute__((target("avx2"))) std::size_t line_end_wide(const char* data, std::size_t length,
                                                          bool& holds_nul) {
    const __m256i lf = _mm256_set1_epi8(kLineFeed);
    const __m256i cr = _mm256_set1_epi8(kCarriageReturn);
    const __m256i eof = _mm256_set1_epi8(kEndOfFile);
    const __m256i nul = _mm256_setzero_si256();
    holds_nul = false;
    std::size_t i = 0;
    for (; i + 32 <= length; i += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        const auto ends = static_cast<unsigned>(_mm256_movemask_epi8(
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(x, lf), _mm256_cmpeq_epi8(x, cr)),
                            _mm256_cmpeq_epi8(x, eof))));
        const auto nuls = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, nul)));
        if (ends != 0) {
            const auto first = static_cast<unsigned>(__builtin_ctz(ends));
            holds_nul = holds_nul || (nuls & ((1U << first) - 1)) != 0;
            return i + first;
        }
        holds_nul = holds_nul || nuls != 0;
    }
    bool nul_in_rest = false;
    const std::size_t rest = line_end_bytewise(data + i, length - i, nul_in_rest);
    holds_nul = holds_nul || nul_in_rest;
    return i + rest;
}
#endif

const char* find_text(const char* data, std::size_t length, std::string_view text,
                      std::size_t first, std::size_t second) {
    if (text.size() > length) return nullptr;
    if (text.size() == 1) return static_cast<const char*>(std::memchr(data, text[0], length));
#if defined(TUVO_WIDE_SCAN)
    if (has_avx2()) return find_with_wide_probes(data, length, text, first, second);
    return find_with_probes(data, length, text, first, second);
#else
    (void)first;
    (void)second;
    return static_cast<const char*>(memmem(data, length, text.data(), text.size()));
#endif
}

}  // namespace

std::size_t count_byte(const char* data, std::size_t length, char value) {
    std::size_t count = 0;
    std::size_t i = 0;
#if defined(TUVO_WIDE_SCAN)
    if (has_avx2()) count = count_byte_wide(data, length, value, i);
#endif
    // Eight bytes at a time: a byte equal to value becomes 0 after the XOR, and the
    // carry-free test below turns each zero byte into a 1 in its lane; the lanes
    // are summed every 255 words, before one could overflow.
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    const std::uint64_t spread = kOnes * static_cast<unsigned char>(value);
    while (length - i >= sizeof(std::uint64_t)) {
        std::uint64_t lanes = 0;
        const std::size_t words = std::min<std::size_t>((length - i) / sizeof(std::uint64_t), 255);
        for (std::size_t w = 0; w < words; ++w, i += sizeof(std::uint64_t)) {
            std::uint64_t word;
            std::memcpy(&word, data + i, sizeof word);
            const std::uint64_t x = word ^ spread;
            const std::uint64_t nonzero = ((x & kLow7) + kLow7) | x;
            lanes += (~nonzero >> 7) & kOnes;
        }
        constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FFULL;
        const std::uint64_t pairs = (lanes & kEvenBytes) + ((lanes >> 8) & kEvenBytes);
        count += static_cast<std::size_t>((pairs * 0x0001000100010001ULL) >> 48);
    }
    for (; i < length; ++i)
        count += data[i] == value ? 1 : 0;
    return count;
}

namespace {

// The line feeds in data[0, length) before its first carriage return or Ctrl+Z;
// returns where that byte stands, or length when there is none.
std::size_t line_feeds_before_special(const char* data, std::size_t length,
                                      std::size_t& line_feeds) {
#if defined(TUVO_WIDE_SCAN)
    if (has_avx2()) return line_feeds_before_special_wide(data, length, line_feeds);
#endif
    std::size_t stop = length;
    if (const void* cr = std::memchr(data, kCarriageReturn, stop))
        stop = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
    if (const void* eof = std::memchr(data, kEndOfFile, stop))
        stop = static_cast<std::size_t>(static_cast<const char*>(eof) - data);
    line_feeds = count_byte(data, stop, kLineFeed);
    return stop;
}

// The line ends before the first Ctrl+Z, as line_ends_bytewise counts them.
std::size_t line_ends_before_eof(const char* data, std::size_t length, std::size_t& line_ends) {
#if defined(TUVO_WIDE_SCAN)
    if (has_avx2()) return line_ends_before_eof_wide(data, length, line_ends);
#endif
    return line_ends_bytewise(data, length, line_ends);
}

// Where the line from data[0] ends, as line_end_bytewise finds it.
std::size_t line_end(const char* data, std::size_t length, bool& holds_nul) {
#if defined(TUVO_WIDE_SCAN)
    if (has_avx2()) return line_end_wide(data, length, holds_nul);
#endif
    return line_end_bytewise(data, length, holds_nul);
}

// NUL reads as a blank.
void blank_nuls(char* data, std::size_t length) {
    for (char* nul = data;
         (nul = static_cast<char*>(
              std::memchr(nul, '\0', length - static_cast<std::size_t>(nul - data)))) != nullptr;) {
        *nul = ' ';
    }
}

}  // namespace

SearchPattern::SearchPattern(std::string_view text) : text_(text) {
    prepare();
    const std::string utf8 = cp437::host_text(text);
    if (utf8 != text)
        utf8_form_ = std::make_shared<const SearchPattern>(SearchPattern(utf8, Utf8Form{}));
}

SearchPattern::SearchPattern(std::string_view text, Utf8Form) : text_(text) {
    prepare();
}

void SearchPattern::prepare() {
    const std::string_view text = text_;
    std::size_t run_start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '?') {
            if (i - run_start > anchor_length_) {
                anchor_offset_ = run_start;
                anchor_length_ = i - run_start;
            }
            run_start = i + 1;
        }
    }
    const std::string_view anchor_text = anchor();
    const auto rarer = [&](std::size_t a, std::size_t b) {
        return rarity(static_cast<unsigned char>(anchor_text[a])) >
               rarity(static_cast<unsigned char>(anchor_text[b]));
    };
    for (std::size_t i = 1; i < anchor_text.size(); ++i) {
        if (rarer(i, probe_first_)) probe_first_ = i;
    }
    probe_second_ = probe_first_ == 0 ? 1 : 0;
    for (std::size_t i = 0; i < anchor_text.size(); ++i) {
        if (i != probe_first_ && rarer(i, probe_second_)) probe_second_ = i;
    }
    if (anchor_text.size() < 2) probe_second_ = 0;
}

const char* SearchPattern::find_anchor(const char* data, std::size_t length) const {
    return find_text(data, length, anchor(), probe_first_, probe_second_);
}

std::string_view SearchPattern::anchor() const {
    return std::string_view(text_).substr(anchor_offset_, anchor_length_);
}

bool SearchPattern::matches_at(std::string_view piece, std::size_t position) const {
    for (std::size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] != '?' && text_[i] != piece[position + i]) return false;
    }
    return true;
}

bool SearchPattern::found_in(std::string_view piece) const {
    if (text_.empty() || text_.size() > piece.size() || holds_unmatchable(text_)) return false;
    if (anchor_length_ == 0) return true;
    std::size_t from = anchor_offset_;
    const std::size_t last_start = piece.size() - text_.size();
    while (from < piece.size()) {
        const char* hit = find_anchor(piece.data() + from, piece.size() - from);
        if (hit == nullptr) return false;
        const std::size_t start = static_cast<std::size_t>(hit - piece.data()) - anchor_offset_;
        if (start > last_start) return false;
        if (matches_at(piece, start)) return true;
        from = static_cast<std::size_t>(hit - piece.data()) + 1;
    }
    return false;
}

// The bytes of a UTF-8 sequence beyond its first, at most.
constexpr std::size_t kLongestCut = 3;
// Room before the chunks for the carried piece and a cut sequence: a page, so that every
// chunk is read to a page boundary.
constexpr std::size_t kHeadRoom = 4096;
static_assert(kHeadRoom >= kLinePieceWidth + kLongestCut);

TextScanner::TextScanner(const SearchPattern& pattern, std::size_t chunk_size)
    : pattern_(pattern),
      chunk_size_(std::max<std::size_t>(chunk_size, 1)),
      buffer_(kHeadRoom + chunk_size_),
      data_(buffer_.data() + kHeadRoom),
      blank_in_anchor_(pattern.anchor().find(' ') != std::string_view::npos) {}

std::span<char> TextScanner::space() {
    return {buffer_.data() + kHeadRoom, chunk_size_};
}

bool TextScanner::scan(std::size_t bytes_read, const MatchHandler& on_match, bool file_ends) {
    if (over_) return false;
    if (first_chunk_) choose_reading(bytes_read, file_ends);
    return process(carried_ + pending_ + bytes_read, file_ends, on_match);
}

void TextScanner::finish(const MatchHandler& on_match) {
    if (over_) return;
    if (first_chunk_) choose_reading(0, true);
    process(carried_ + pending_, true, on_match);
    over_ = true;
}

void TextScanner::choose_reading(std::size_t bytes_read, bool file_ends) {
    first_chunk_ = false;
    const std::size_t window = std::min(bytes_read, cp437::kUtf8Window);
    utf8_ =
        cp437::reads_as_utf8(std::string_view(data_, window), file_ends && window == bytes_read);
    if (utf8_) return;
    alternate_ = pattern_.utf8_form();
    if (alternate_ != nullptr && alternate_->anchor().find(' ') != std::string_view::npos)
        blank_in_anchor_ = true;
}

bool TextScanner::process(std::size_t length, bool final_chunk, const MatchHandler& on_match) {
    char* data = data_;
    const std::size_t fresh = carried_;
    if (utf8_) {
        const std::size_t cells =
            cp437::utf8_to_cells(data + fresh, length - fresh, final_chunk, pending_);
        length = fresh + cells;
    }
    // The cut sequence's bytes are kept to follow the carried piece.
    std::array<char, kLongestCut> cut{};
    std::memcpy(cut.data(), data + length, pending_);
    std::size_t begin = 0;
    if (skip_line_feed_ && fresh == 0 && length > 0 && data[0] == kLineFeed) begin = 1;
    if (length > fresh) skip_line_feed_ = false;
    // A NUL that reads as the anchor's blank must be one before the anchor is looked for.
    if (blank_in_anchor_) blank_nuls(data + fresh, length - fresh);

    if (final_chunk) {
        scan_region(begin, length, true, on_match);
        over_ = true;
        return false;
    }

    // The last line of the chunk may go on in the next one: its complete pieces are
    // scanned now and the unfinished piece is carried to the buffer's front. The last
    // line end is the last line feed or a carriage return after it.
    std::size_t tail_start = begin;
    bool line_end_found = false;
    if (const void* lf = memrchr(data + begin, kLineFeed, length - begin)) {
        tail_start = static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1;
        line_end_found = true;
    }
    if (const void* cr = memrchr(data + tail_start, kCarriageReturn, length - tail_start)) {
        tail_start = static_cast<std::size_t>(static_cast<const char*>(cr) - data) + 1;
        line_end_found = true;
    }
    const std::size_t complete_end =
        tail_start + (length - tail_start) / kLinePieceWidth * kLinePieceWidth;
    const std::size_t next_column =
        (line_end_found ? 0 : carried_column_) + (complete_end - tail_start);
    if (length > begin && data[length - 1] == kCarriageReturn) skip_line_feed_ = true;

    const bool go_on = scan_region(begin, complete_end, false, on_match);
    carried_ = length - complete_end;
    data_ = buffer_.data() + kHeadRoom - carried_ - pending_;
    std::memmove(data_, data + complete_end, carried_);
    std::memcpy(data_ + carried_, cut.data(), pending_);
    carried_column_ = next_column;
    if (!go_on) over_ = true;
    return go_on;
}

bool TextScanner::pass_over(std::size_t from, std::size_t to, bool& holds_cr) {
    const char* data = data_;
    // Line feeds alone as long as they last, which in most text is to the end.
    std::size_t line_feeds = 0;
    const std::size_t special =
        from + line_feeds_before_special(data + from, to - from, line_feeds);
    line_ += line_feeds;
    if (special == to) return true;
    if (data[special] == kEndOfFile) return false;
    holds_cr = true;
    std::size_t line_ends = 0;
    const std::size_t stop =
        special + line_ends_before_eof(data + special, to - special, line_ends);
    line_ += line_ends;
    return stop == to;
}

bool TextScanner::scan_region(std::size_t begin, std::size_t end, bool final_chunk,
                              const MatchHandler& on_match) {
    const std::string& text = pattern_.text();
    if (text.empty() || holds_unmatchable(text)) return true;
    char* data = data_;
    const std::string_view anchor = pattern_.anchor();

    std::size_t position = begin;
    std::size_t column = carried_column_;
    alternate_searched_ = false;
    while (position < end) {
        // Where the anchor next stands: the bytes before it are looked at closely
        // only now, and never when it does not stand in the rest of the chunk.
        std::size_t at = position;
        if (!anchor.empty()) {
            const char* hit = next_candidate(data, position, end);
            if (hit == nullptr) {
                // Nobody needs the line numbers after the file's last candidate.
                bool ignored = false;
                return final_chunk || pass_over(position, end, ignored);
            }
            at = static_cast<std::size_t>(hit - data);
        }
        bool holds_cr = false;
        if (!pass_over(position, at, holds_cr)) return false;
        // The line of the candidate starts after the last line end before it.
        std::size_t line_start = position;
        if (const void* lf = memrchr(data + position, kLineFeed, at - position)) {
            line_start = static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1;
            column = 0;
        }
        if (holds_cr) {
            if (const void* cr = memrchr(data + line_start, kCarriageReturn, at - line_start)) {
                line_start = static_cast<std::size_t>(static_cast<const char*>(cr) - data) + 1;
                column = 0;
            }
        }
        bool holds_nul = false;
        const std::size_t line_end_at =
            line_start + line_end(data + line_start, end - line_start, holds_nul);
        if (holds_nul) blank_nuls(data + line_start, line_end_at - line_start);
        if (!scan_line(line_start, line_end_at, column, on_match)) return false;
        if (line_end_at == end) return true;
        if (data[line_end_at] == kEndOfFile) return false;
        ++line_;
        position = line_end_at + 1;
        if (data[line_end_at] == kCarriageReturn && position < end && data[position] == kLineFeed)
            ++position;
        column = 0;
    }
    return true;
}

const char* TextScanner::next_candidate(const char* data, std::size_t from, std::size_t end) {
    const char* hit = pattern_.find_anchor(data + from, end - from);
    if (alternate_ == nullptr) return hit;
    // The other form is looked for again only once the scan has passed its last place,
    // so that a form that does not occur costs one search of the region, not one for
    // every candidate of the other.
    if (!alternate_searched_ || (alternate_hit_ != nullptr && alternate_hit_ < data + from)) {
        alternate_hit_ = alternate_->find_anchor(data + from, end - from);
        alternate_searched_ = true;
    }
    if (hit == nullptr) return alternate_hit_;
    return alternate_hit_ != nullptr && alternate_hit_ < hit ? alternate_hit_ : hit;
}

bool TextScanner::found_in(std::string_view piece) const {
    return pattern_.found_in(piece) || (alternate_ != nullptr && alternate_->found_in(piece));
}

bool TextScanner::scan_line(std::size_t begin, std::size_t end, std::size_t column,
                            const MatchHandler& on_match) {
    const char* data = data_;
    std::size_t piece_start = begin;
    std::size_t piece_width = kLinePieceWidth - column % kLinePieceWidth;
    while (piece_start < end) {
        const std::size_t piece_end = std::min(end, piece_start + piece_width);
        const std::string_view piece(data + piece_start, piece_end - piece_start);
        if (found_in(piece) && !on_match(PieceMatch{line_, piece})) return false;
        piece_start = piece_end;
        piece_width = kLinePieceWidth;
    }
    return true;
}

std::string expand_tabs(std::string_view piece) {
    std::string expanded;
    expanded.reserve(kLinePieceWidth);
    for (const char ch : piece) {
        if (expanded.size() >= kLinePieceWidth) break;
        if (ch == '\t') {
            expanded.append(kTabWidth - expanded.size() % kTabWidth, ' ');
        } else {
            expanded.push_back(ch);
        }
    }
    if (expanded.size() > kLinePieceWidth) expanded.resize(kLinePieceWidth);
    return expanded;
}

}  // namespace tuvo
