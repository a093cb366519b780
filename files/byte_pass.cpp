// The pass over lines of the viewer: one sweep finds the line feeds that end
// stretches of lines and the Ctrl+Z that ends the text, with AVX-512 or AVX2 where
// the processor has them and a count of words elsewhere.
#include "files/byte_pass.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "files/text_scan.h"
#include "platform/processor.h"

namespace tuvo {
namespace {

using platform::has_avx2;
using platform::has_avx512;

#if defined(TUVO_WIDE_SCAN)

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

}  // namespace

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

}  // namespace tuvo
