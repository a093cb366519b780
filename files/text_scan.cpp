// The text scanner of the search command: line pieces, "?" matching and
// the chunked search that finds line numbers only where the text occurs.
#include "files/text_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define TUVO_WIDE_SCAN 1
#endif

namespace tuvo {
namespace {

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

// The same, thirty-two places at a time, on processors that have AVX2.
__attribute__((target("avx2"))) const char* find_with_wide_probes(const char* data,
                                                                  std::size_t length,
                                                                  std::string_view text,
                                                                  std::size_t first,
                                                                  std::size_t second) {
    const std::size_t starts = length - text.size() + 1;
    const __m256i want_first = _mm256_set1_epi8(text[first]);
    const __m256i want_second = _mm256_set1_epi8(text[second]);
    std::size_t i = 0;
    for (; i + 32 <= starts; i += 32) {
        const __m256i at_first =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + first));
        const __m256i at_second =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + second));
        auto mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(
            _mm256_cmpeq_epi8(at_first, want_first), _mm256_cmpeq_epi8(at_second, want_second))));
        while (mask != 0) {
            const std::size_t start = i + static_cast<std::size_t>(__builtin_ctz(mask));
            if (stands_at(data, start, text)) return data + start;
            mask &= mask - 1;
        }
    }
    return find_with_probes(data + i, length - i, text, first, second);
}

bool has_avx2() {
    static const bool supported = __builtin_cpu_supports("avx2") != 0;
    return supported;
}

bool has_avx512() {
    static const bool supported = __builtin_cpu_supports("avx512f") != 0 &&
                                  __builtin_cpu_supports("avx512bw") != 0 &&
                                  __builtin_cpu_supports("bmi2") != 0;
    return supported;
}

// Whether a stretch holds a byte the scanner must look at closely: a NUL, Ctrl+Z or a
// carriage return. Most text holds none, and is then passed over in one sweep.
__attribute__((target("avx2"))) bool holds_special_wide(const char* data, std::size_t length) {
    const __m256i nul = _mm256_setzero_si256();
    const __m256i eof = _mm256_set1_epi8(kEndOfFile);
    const __m256i cr = _mm256_set1_epi8(kCarriageReturn);
    std::size_t i = 0;
    for (; i + 32 <= length; i += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        const __m256i any =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(x, nul), _mm256_cmpeq_epi8(x, eof)),
                            _mm256_cmpeq_epi8(x, cr));
        if (_mm256_movemask_epi8(any) != 0) return true;
    }
    for (; i < length; ++i) {
        if (data[i] == '\0' || data[i] == kEndOfFile || data[i] == kCarriageReturn) return true;
    }
    return false;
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
        const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
        count +=
            static_cast<std::size_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                                     _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
    }
    counted = i;
    return count;
}

// The end of a pass over data, from p on, byte by byte: where the wide passes leave
// the last bytes and any block that holds a stop byte.
BytePass pass_byte_by_byte(const char* data, const char* p, const char* end, char value,
                           std::uint64_t every, std::span<std::uint64_t> marks, char stop,
                           BytePass pass, std::uint64_t next) {
    for (; p < end; ++p) {
        if (*p == stop) {
            pass.length = static_cast<std::size_t>(p - data);
            pass.stopped = true;
            return pass;
        }
        if (*p == value && ++pass.found == next) {
            marks[pass.marks++] = static_cast<std::size_t>(p - data) + 1;
            if (pass.marks == marks.size()) {
                pass.length = static_cast<std::size_t>(p - data) + 1;
                return pass;
            }
            next += every;
        }
    }
    pass.length = static_cast<std::size_t>(end - data);
    return pass;
}

// The bytes equal to a value among the 64 from block, as a mask.
__attribute__((target("avx2"))) std::uint64_t value_mask(const char* block, __m256i want) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
    const auto low_bits =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, want)));
    const auto high_bits =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, want)));
    return low_bits | static_cast<std::uint64_t>(high_bits) << 32;
}

// Marks the stretches that end in a block of 64 bytes at offset, whose values mask
// shows; next is the count of values at which the next stretch ends. True once the
// last mark is made: the pass then ends there.
__attribute__((target("popcnt"))) bool mark_block(std::uint64_t mask, std::size_t offset,
                                                  std::uint64_t every,
                                                  std::span<std::uint64_t> marks, BytePass& pass,
                                                  std::uint64_t& next) {
    const auto in_block = static_cast<std::uint64_t>(std::popcount(mask));
    while (pass.found + in_block >= next) {
        std::uint64_t bits = mask;
        for (std::uint64_t left = next - pass.found; left > 1; --left)
            bits &= bits - 1;
        const std::size_t end = offset + static_cast<std::size_t>(std::countr_zero(bits)) + 1;
        marks[pass.marks++] = end;
        if (pass.marks == marks.size()) {
            pass.length = end;
            pass.found = next;
            return true;
        }
        next += every;
    }
    pass.found += in_block;
    return false;
}

// The pass on processors that have AVX2. Groups of 256 bytes are counted in byte
// lanes and checked for the stop byte without a branch inside; a group where a
// stretch ends is looked into 64 bytes at a time by their masks; the block with a
// stop byte, and the last bytes, are left to the byte-wise loop.
__attribute__((target("avx2,popcnt"))) BytePass pass_bytes_wide(
    const char* data, std::size_t length, char value, std::uint64_t first, std::uint64_t every,
    std::span<std::uint64_t> marks, char stop) {
    constexpr std::ptrdiff_t kGroup = 256;
    constexpr std::ptrdiff_t kBlock = 64;
    const __m256i want = _mm256_set1_epi8(value);
    const __m256i end_mark = _mm256_set1_epi8(stop);
    const char* p = data;
    const char* const end = data + length;
    BytePass pass;
    std::uint64_t next = first;
    const auto offset_of = [data](const char* at) { return static_cast<std::size_t>(at - data); };
    while (end - p >= kGroup) {
        __m256i lanes = _mm256_setzero_si256();
        __m256i stops = _mm256_setzero_si256();
        for (std::ptrdiff_t i = 0; i < kGroup; i += 32) {
            const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
            lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(x, want));
            stops = _mm256_or_si256(stops, _mm256_cmpeq_epi8(x, end_mark));
        }
        if (_mm256_testz_si256(stops, stops) == 0) break;
        const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
        __m128i sum =
            _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
        sum = _mm_add_epi64(sum, _mm_unpackhi_epi64(sum, sum));
        const auto in_group = static_cast<std::uint64_t>(_mm_cvtsi128_si64(sum));
        if (pass.found + in_group >= next) {
            for (const char* block = p; block < p + kGroup; block += kBlock) {
                if (mark_block(value_mask(block, want), offset_of(block), every, marks, pass, next))
                    return pass;
            }
        } else {
            pass.found += in_group;
        }
        p += kGroup;
    }
    while (end - p >= kBlock) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        const __m256i stops =
            _mm256_or_si256(_mm256_cmpeq_epi8(low, end_mark), _mm256_cmpeq_epi8(high, end_mark));
        if (_mm256_testz_si256(stops, stops) == 0) break;
        if (mark_block(value_mask(p, want), offset_of(p), every, marks, pass, next)) return pass;
        p += kBlock;
    }
    return pass_byte_by_byte(data, p, end, value, every, marks, stop, pass, next);
}

// Marks the stretch that ends at the need-th value (from 1) of the block at offset,
// whose values mask shows, next being the count of values there; true once the last
// mark is made, the pass then ending there.
__attribute__((target("bmi,bmi2"))) bool mark_at_bit(std::uint64_t mask, std::uint64_t need,
                                                     std::size_t offset,
                                                     std::span<std::uint64_t> marks, BytePass& pass,
                                                     std::uint64_t next) {
    const std::uint64_t bit = _pdep_u64(std::uint64_t{1} << (need - 1), mask);
    const std::size_t end = offset + static_cast<std::size_t>(_tzcnt_u64(bit)) + 1;
    marks[pass.marks++] = end;
    if (pass.marks < marks.size()) return false;
    pass.length = end;
    pass.found = next;
    return true;
}

// The pass with AVX-512: a mask for every 64 bytes from one compare, the values of
// a group of 256 bytes counted from their masks, and the block and place where a
// stretch ends found without a branch (by the masks' counts and a bit deposit, which
// is quick wherever AVX-512 is).
__attribute__((target("avx512f,avx512bw,bmi,bmi2,popcnt"))) BytePass pass_bytes_avx512(
    const char* data, std::size_t length, char value, std::uint64_t first, std::uint64_t every,
    std::span<std::uint64_t> marks, char stop) {
    constexpr std::ptrdiff_t kGroup = 256;
    constexpr std::size_t kBlocks = 4;
    constexpr std::ptrdiff_t kBlock = kGroup / kBlocks;
    const __m512i want = _mm512_set1_epi8(value);
    const __m512i end_mark = _mm512_set1_epi8(stop);
    const char* p = data;
    const char* const end = data + length;
    BytePass pass;
    std::uint64_t next = first;
    const auto offset_of = [data](const char* at) { return static_cast<std::size_t>(at - data); };
    while (end - p >= kGroup) {
        std::array<std::uint64_t, kBlocks> masks{};
        std::array<std::uint64_t, kBlocks> before{};  // the values of the blocks before each
        __mmask64 stops = 0;
        std::uint64_t in_group = 0;
        for (std::size_t b = 0; b < kBlocks; ++b) {
            const __m512i x = _mm512_loadu_si512(p + static_cast<std::ptrdiff_t>(b) * kBlock);
            masks[b] = _mm512_cmpeq_epi8_mask(x, want);
            stops |= _mm512_cmpeq_epi8_mask(x, end_mark);
            before[b] = in_group;
            in_group += static_cast<std::uint64_t>(_mm_popcnt_u64(masks[b]));
        }
        if (stops != 0) break;
        while (pass.found + in_group >= next) {
            const std::uint64_t need = next - pass.found;
            const std::size_t b = (before[1] < need ? 1 : 0) + (before[2] < need ? 1 : 0) +
                                  (before[3] < need ? 1 : 0);
            if (mark_at_bit(masks[b], need - before[b],
                            offset_of(p) + b * static_cast<std::size_t>(kBlock), marks, pass, next))
                return pass;
            next += every;
        }
        pass.found += in_group;
        p += kGroup;
    }
    while (end - p >= kBlock) {
        const __m512i x = _mm512_loadu_si512(p);
        if (_mm512_cmpeq_epi8_mask(x, end_mark) != 0) break;
        const std::uint64_t mask = _mm512_cmpeq_epi8_mask(x, want);
        const auto in_block = static_cast<std::uint64_t>(_mm_popcnt_u64(mask));
        while (pass.found + in_block >= next) {
            if (mark_at_bit(mask, next - pass.found, offset_of(p), marks, pass, next)) return pass;
            next += every;
        }
        pass.found += in_block;
        p += kBlock;
    }
    return pass_byte_by_byte(data, p, end, value, every, marks, stop, pass, next);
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

bool holds_special(const char* data, std::size_t length) {
#if defined(TUVO_WIDE_SCAN)
    if (has_avx2()) return holds_special_wide(data, length);
#endif
    return true;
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

bool sweep_available(ByteSweep sweep) {
    switch (sweep) {
        case ByteSweep::narrow:
            return true;
#if defined(TUVO_WIDE_SCAN)
        case ByteSweep::avx2:
            return has_avx2();
        case ByteSweep::avx512:
            return has_avx512();
#else
        case ByteSweep::avx2:
        case ByteSweep::avx512:
            return false;
#endif
    }
    return false;
}

BytePass pass_bytes(const char* data, std::size_t length, char value, std::uint64_t first,
                    std::uint64_t every, std::span<std::uint64_t> marks, char stop) {
#if defined(TUVO_WIDE_SCAN)
    if (has_avx512()) return pass_bytes_avx512(data, length, value, first, every, marks, stop);
    if (has_avx2()) return pass_bytes_wide(data, length, value, first, every, marks, stop);
#endif
    return pass_bytes(ByteSweep::narrow, data, length, value, first, every, marks, stop);
}

BytePass pass_bytes(ByteSweep sweep, const char* data, std::size_t length, char value,
                    std::uint64_t first, std::uint64_t every, std::span<std::uint64_t> marks,
                    char stop) {
#if defined(TUVO_WIDE_SCAN)
    if (sweep == ByteSweep::avx512 && has_avx512())
        return pass_bytes_avx512(data, length, value, first, every, marks, stop);
    if (sweep != ByteSweep::narrow && has_avx2())
        return pass_bytes_wide(data, length, value, first, every, marks, stop);
#else
    (void)sweep;
#endif
    // Elsewhere the stop is found first, whole stretches of bytes before it are
    // counted, and the values of the last of them are found one by one.
    constexpr std::size_t kStretch = 1024;
    const void* stop_at = std::memchr(data, stop, length);
    const std::size_t limit =
        stop_at != nullptr ? static_cast<std::size_t>(static_cast<const char*>(stop_at) - data)
                           : length;
    BytePass pass;
    for (std::uint64_t next = first; pass.marks < marks.size(); next += every) {
        while (limit - pass.length >= kStretch) {
            const std::size_t in_stretch = count_byte(data + pass.length, kStretch, value);
            if (pass.found + in_stretch >= next) break;
            pass.found += in_stretch;
            pass.length += kStretch;
        }
        while (pass.found < next) {
            const void* found = std::memchr(data + pass.length, value, limit - pass.length);
            if (found == nullptr) {
                pass.length = limit;
                pass.stopped = stop_at != nullptr;
                return pass;
            }
            pass.length = static_cast<std::size_t>(static_cast<const char*>(found) - data) + 1;
            ++pass.found;
        }
        marks[pass.marks++] = pass.length;
    }
    return pass;
}

SearchPattern::SearchPattern(std::string_view text) : text_(text) {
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

TextScanner::TextScanner(const SearchPattern& pattern, std::size_t chunk_size)
    : pattern_(pattern),
      chunk_size_(std::max<std::size_t>(chunk_size, 1)),
      buffer_(new char[kLinePieceWidth + chunk_size_]) {}

std::span<char> TextScanner::space() {
    return {buffer_.get() + carried_, chunk_size_};
}

bool TextScanner::scan(std::size_t bytes_read, const MatchHandler& on_match) {
    if (over_) return false;
    return process(carried_ + bytes_read, false, on_match);
}

void TextScanner::finish(const MatchHandler& on_match) {
    if (over_) return;
    process(carried_, true, on_match);
    over_ = true;
}

bool TextScanner::process(std::size_t length, bool final_chunk, const MatchHandler& on_match) {
    char* data = buffer_.get();
    const std::size_t fresh = carried_;
    std::size_t begin = 0;
    if (skip_line_feed_ && fresh == 0 && length > 0 && data[0] == kLineFeed) begin = 1;
    if (length > fresh) skip_line_feed_ = false;

    bool has_cr = false;
    if (holds_special(data + begin, length - begin)) {
        if (const void* stop = std::memchr(data + fresh, kEndOfFile, length - fresh)) {
            length = static_cast<std::size_t>(static_cast<const char*>(stop) - data);
            final_chunk = true;
        }
        for (char* nul = data + fresh;
             (nul = static_cast<char*>(std::memchr(
                  nul, '\0', length - static_cast<std::size_t>(nul - data)))) != nullptr;) {
            *nul = ' ';
        }
        has_cr = std::memchr(data + begin, kCarriageReturn, length - begin) != nullptr;
    }

    if (final_chunk) {
        scan_region(begin, length, has_cr, on_match);
        over_ = true;
        return false;
    }

    // The last line of the chunk may go on in the next one: its complete pieces are
    // scanned now and the unfinished piece is carried to the buffer's front.
    std::size_t tail_start = begin;
    bool line_end_found = false;
    if (const void* lf = memrchr(data + begin, kLineFeed, length - begin)) {
        tail_start = static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1;
        line_end_found = true;
    }
    if (has_cr) {
        if (const void* cr = memrchr(data + begin, kCarriageReturn, length - begin)) {
            tail_start = std::max(
                tail_start, static_cast<std::size_t>(static_cast<const char*>(cr) - data) + 1);
            line_end_found = true;
        }
    }
    const std::size_t complete_end =
        tail_start + (length - tail_start) / kLinePieceWidth * kLinePieceWidth;
    const std::size_t next_column =
        (line_end_found ? 0 : carried_column_) + (complete_end - tail_start);
    if (length > begin && data[length - 1] == kCarriageReturn) skip_line_feed_ = true;

    const bool go_on = scan_region(begin, complete_end, has_cr, on_match);
    carried_ = length - complete_end;
    std::memmove(data, data + complete_end, carried_);
    carried_column_ = next_column;
    if (!go_on) over_ = true;
    return go_on;
}

bool TextScanner::scan_region(std::size_t begin, std::size_t end, bool has_cr,
                              const MatchHandler& on_match) {
    const char* data = buffer_.get();
    const auto line_ends_in = [&](std::size_t from, std::size_t to) -> std::uint64_t {
        std::uint64_t count = count_byte(data + from, to - from, kLineFeed);
        if (!has_cr) return count;
        // A carriage return ends a line unless a line feed follows it, which then ends it.
        for (const char* cr = data + from;
             (cr = static_cast<const char*>(std::memchr(
                  cr, kCarriageReturn, to - static_cast<std::size_t>(cr - data)))) != nullptr;
             ++cr) {
            const std::size_t at = static_cast<std::size_t>(cr - data);
            if (at + 1 >= to || data[at + 1] != kLineFeed) ++count;
        }
        return count;
    };
    const auto line_end_from = [&](std::size_t from) -> std::size_t {
        std::size_t stop = end;
        if (const void* lf = std::memchr(data + from, kLineFeed, end - from)) {
            stop = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
        }
        if (has_cr) {
            if (const void* cr = std::memchr(data + from, kCarriageReturn, stop - from)) {
                stop = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
            }
        }
        return stop;
    };
    const auto after_line_end = [&](std::size_t at) -> std::size_t {
        if (data[at] == kCarriageReturn && at + 1 < end && data[at + 1] == kLineFeed) return at + 2;
        return at + 1;
    };

    const std::string& text = pattern_.text();
    if (text.empty() || holds_unmatchable(text)) return true;
    const std::string_view anchor = pattern_.anchor();

    std::size_t position = begin;
    std::size_t column = carried_column_;
    while (position < end) {
        std::size_t line_start = position;
        if (!anchor.empty()) {
            const char* hit = pattern_.find_anchor(data + position, end - position);
            if (hit == nullptr) {
                line_ += line_ends_in(position, end);
                return true;
            }
            const std::size_t at = static_cast<std::size_t>(hit - data);
            std::size_t last_end = 0;
            bool found_end = false;
            if (const void* lf = memrchr(data + position, kLineFeed, at - position)) {
                last_end = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
                found_end = true;
            }
            if (has_cr) {
                if (const void* cr = memrchr(data + position, kCarriageReturn, at - position)) {
                    last_end = std::max(
                        last_end, static_cast<std::size_t>(static_cast<const char*>(cr) - data));
                    found_end = true;
                }
            }
            if (found_end) {
                line_start = last_end + 1;
                line_ += line_ends_in(position, line_start);
                column = 0;
            }
        }
        const std::size_t line_end = line_end_from(line_start);
        if (!scan_line(line_start, line_end, column, on_match)) return false;
        if (line_end == end) return true;
        ++line_;
        position = after_line_end(line_end);
        column = 0;
    }
    return true;
}

bool TextScanner::scan_line(std::size_t begin, std::size_t end, std::size_t column,
                            const MatchHandler& on_match) {
    const char* data = buffer_.get();
    std::size_t piece_start = begin;
    std::size_t piece_width = kLinePieceWidth - column % kLinePieceWidth;
    while (piece_start < end) {
        const std::size_t piece_end = std::min(end, piece_start + piece_width);
        const std::string_view piece(data + piece_start, piece_end - piece_start);
        if (pattern_.found_in(piece) && !on_match(PieceMatch{line_, piece})) return false;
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
