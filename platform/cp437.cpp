// The code page 437 glyph table, its letter case, and the UTF-8 helpers.
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "platform/processor.h"

namespace tuvo::cp437 {
namespace {

// Code 0 shows as a blank, as on the PC display.
constexpr std::array<char32_t, 256> kGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The code page's capitals beyond A-Z with their small letters: γ, θ and ω lie
// outside the code page, the others inside it; ς is a second small form of Σ, after σ.
struct LetterPair {
    std::uint8_t capital;
    char32_t small;
};
// Order matters to to_small, which takes the first match: Σ gives σ because that pair stands
// before the one with ς. Both small forms still lead back to Σ in to_capital.
constexpr std::array<LetterPair, 14> kLetterPairs = {{
    {0x80, U'ç'},
    {0x9A, U'ü'},
    {0x90, U'é'},
    {0x8E, U'ä'},
    {0x8F, U'å'},
    {0x92, U'æ'},
    {0x99, U'ö'},
    {0xA5, U'ñ'},
    {0xE2, U'γ'},
    {0xE4, U'σ'},
    {0xE8, U'φ'},
    {0xE9, U'θ'},
    {0xEA, U'ω'},
    {0xE4, U'ς'},
}};

// Letter case by byte, built once from the two tables.
struct CaseTable {
    // Each byte starts as its own capital, so digits, signs and letters without a listed pair pass
    // through unchanged.
    std::array<std::uint8_t, 256> capital{};
    std::array<bool, 256> is_capital{};
    constexpr CaseTable() {
        for (std::size_t b = 0; b < 256; ++b)
            capital[b] = static_cast<std::uint8_t>(b);
        for (std::size_t b = 'a'; b <= 'z'; ++b) {
            capital[b] = static_cast<std::uint8_t>(b - 'a' + 'A');
            is_capital[b - 'a' + 'A'] = true;
        }
        for (const LetterPair& pair : kLetterPairs) {
            is_capital[pair.capital] = true;
            // The small letter's byte is found through its glyph: ç stands at 87h, so capital[87h]
            // becomes 80h. γ, θ, ω and ς match no glyph, and their pairs merely mark the capital.
            for (std::size_t b = 0x80; b < 256; ++b) {
                if (kGlyphs[b] == pair.small) capital[b] = pair.capital;
            }
        }
    }
};
// Being constexpr, the table is built at compile time and can be used during static
// initialization.
constexpr CaseTable kCase;

// The table inverted once, sorted by Unicode value for binary search.
struct ReverseTable {
    std::array<std::pair<char32_t, std::uint8_t>, 256> entries{};
    ReverseTable() {
        for (int b = 0; b < 256; ++b) {
            entries[static_cast<std::size_t>(b)] = {kGlyphs[static_cast<std::size_t>(b)],
                                                    static_cast<std::uint8_t>(b)};
        }
        // Byte 20h must win for the blank over byte 0.
        entries[0].second = 0x20;
        // Pairs sort by character first and byte second. The two blanks have become equal entries,
        // so whichever one a search meets gives 20h.
        std::sort(entries.begin(), entries.end());
    }
};

const ReverseTable& reverse_table() {
    // Built on the first call; the language makes this initialization safe when several threads
    // arrive together.
    static const ReverseTable table;
    return table;
}

}  // namespace

// The table covers all 256 values, so no range check is needed. Control codes give their pictures:
// 0Ah gives U+25D9, not a line feed.
char32_t to_unicode(std::uint8_t byte) {
    return kGlyphs[byte];
}

std::optional<std::uint8_t> from_unicode(char32_t ch) {
    const auto& entries = reverse_table().entries;
    // Byte 0 in the search key sorts at or before any entry for the same character, so the search
    // lands on its first entry. U+00E9 gives 82h, while U+000A gives nothing because the table
    // holds glyphs, not control characters.
    auto it = std::lower_bound(entries.begin(), entries.end(), std::make_pair(ch, std::uint8_t{0}));
    if (it == entries.end() || it->first != ch) return std::nullopt;
    return it->second;
}

std::string from_utf8(std::string_view utf8_text) {
    std::string out;
    out.reserve(utf8_text.size());
    std::size_t pos = 0;
    while (pos < utf8_text.size()) {
        const std::optional<char32_t> ch = next_utf8(utf8_text, pos);
        // next_utf8 leaves pos alone on a malformed sequence, so stepping one byte here is what
        // keeps the loop moving. Each such byte becomes one '?'.
        if (!ch) ++pos;
        const std::optional<std::uint8_t> byte =
            ch && *ch >= 0x20 && *ch != 0x7F ? from_unicode(*ch) : std::nullopt;
        out.push_back(byte ? static_cast<char>(*byte) : '?');
    }
    return out;
}

void append_utf8(std::string& out, char32_t ch) {
    // Surrogates and values past the Unicode range have no UTF-8 form and are replaced by U+FFFD,
    // so the output stays well formed.
    if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) ch = 0xFFFD;
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        // U+00E9 has the upper bits 3 and the lower six bits 29h, giving C3h A9h. The longer forms
        // below split the value the same way, six bits to each following byte.
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

// pos moves past the character on success and stays put on failure. The end of the text and a
// malformed sequence both give nothing, so callers test pos against the size first.
std::optional<char32_t> next_utf8(std::string_view text, std::size_t& pos) {
    if (pos >= text.size()) return std::nullopt;
    const auto lead = static_cast<std::uint8_t>(text[pos]);
    std::size_t length = 0;
    char32_t ch = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        ch = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        ch = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        ch = lead & 0x07u;
    } else {
        // A continuation byte (80h to BFh) or a byte from F8h up cannot begin a sequence.
        return std::nullopt;
    }
    if (pos + length > text.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        ch = (ch << 6) | (next & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // kSmallest is indexed by the sequence length. C0h 80h decodes to 0, below the 80h that two
    // bytes must reach, and is refused; EDh A0h 80h decodes to the surrogate D800h and is refused
    // too.
    if (ch < kSmallest[length] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
        return std::nullopt;
    pos += length;
    return ch;
}

// Bytes below 80h pass as they are, control codes included, so a line feed stays a line feed.
// to_utf8 differs in turning them into glyphs.
std::string host_text(std::string_view cp437_text) {
    std::string out;
    out.reserve(cp437_text.size());
    for (char c : cp437_text) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else {
            append_utf8(out, to_unicode(byte));
        }
    }
    return out;
}

// The reverse of host_text: one malformed sequence or one character without a text byte makes the
// whole conversion give nothing, so no partly converted text gets out.
std::optional<std::string> from_host_text(std::string_view utf8_text) {
    std::string out;
    out.reserve(utf8_text.size());
    std::size_t pos = 0;
    while (pos < utf8_text.size()) {
        const std::optional<char32_t> ch = next_utf8(utf8_text, pos);
        if (!ch) return std::nullopt;
        if (*ch < 0x80) {
            out.push_back(static_cast<char>(*ch));
            continue;
        }
        // The glyphs of the control codes stand for no text byte.
        const std::optional<std::uint8_t> byte = from_unicode(*ch);
        // ☺ is found at byte 01h, but returning that would turn a picture into a control code. The
        // same test refuses U+2302, the glyph of 7Fh.
        if (!byte || *byte < 0x80) return std::nullopt;
        out.push_back(static_cast<char>(*byte));
    }
    return out;
}

namespace {

#if defined(TUVO_WIDE_SCAN)
// Where a step of sixty-four bytes from data[from] first holds a byte of 80h or above (its
// top bit), or the start of the last step that would not fit.
__attribute__((target("avx2"))) std::size_t ascii_run_wide(const char* data, std::size_t from,
                                                           std::size_t length) {
    std::size_t i = from;
    for (; i + 64 <= length; i += 64) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + 32));
        // Or-ing both halves lets one test cover sixty-four bytes. It tells that a high byte is
        // present, not where, so the start of the step is returned and the caller narrows it down.
        if (_mm256_movemask_epi8(_mm256_or_si256(low, high)) != 0) break;
    }
    return i;
}
#endif

// Where the first byte of 80h or above stands in data[from, length), or length.
std::size_t next_non_ascii(const char* data, std::size_t from, std::size_t length) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    std::size_t i = from;
#if defined(TUVO_WIDE_SCAN)
    // The wide scan uses AVX2 instructions and may be entered only after this check. In 100 bytes
    // with the first high byte at 70, it stops at 64, the 32-byte loop stops there as well, and
    // the byte loop walks on to 70.
    if (platform::has_avx2()) i = ascii_run_wide(data, from, length);
#endif
    for (; i + 4 * sizeof(std::uint64_t) <= length; i += 4 * sizeof(std::uint64_t)) {
        std::uint64_t words[4];
        // Copying through memcpy allows any alignment of the data.
        std::memcpy(words, data + i, sizeof words);
        if (((words[0] | words[1] | words[2] | words[3]) & kHighBits) != 0) break;
    }
    while (i < length && static_cast<std::uint8_t>(data[i]) < 0x80)
        ++i;
    return i;
}

// The length of the UTF-8 sequence a lead byte begins, 0 for a byte that begins none.
std::size_t sequence_length(std::uint8_t lead) {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

// Whether data[0, length) is the start of a sequence that its next bytes could complete.
bool cut_sequence(const char* data, std::size_t length) {
    const std::size_t needed = sequence_length(static_cast<std::uint8_t>(data[0]));
    if (needed <= length) return false;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<std::uint8_t>(data[i]) & 0xC0) != 0x80) return false;
    return true;
}

}  // namespace

bool reads_as_utf8(std::string_view leading, bool whole_file) {
    bool multi_byte = false;
    std::size_t pos = 0;
    while ((pos = next_non_ascii(leading.data(), pos, leading.size())) < leading.size()) {
        const std::size_t start = pos;
        if (!next_utf8(leading, pos)) {
            // A block read from the front of a longer file may end inside a character, which still
            // speaks for UTF-8. In a whole file the same ending is an error.
            return !whole_file && cut_sequence(leading.data() + start, leading.size() - start);
        }
        multi_byte = true;
    }
    // Plain ASCII gives false, since nothing in it shows the text to be UTF-8; is_utf8 answers
    // true for it.
    return multi_byte;
}

// Converts in place. A valid sequence shrinks to one cell and any other byte stays one byte, so
// `out` cannot pass `in` and unread input is not overwritten. C3h A9h 3Dh becomes 82h 3Dh, and 2
// is returned.
std::size_t utf8_to_cells(char* data, std::size_t length, bool at_end, std::size_t& pending) {
    pending = 0;
    std::size_t in = next_non_ascii(data, 0, length);
    std::size_t out = in;
    const std::string_view text(data, length);
    while (in < length) {
        const std::size_t start = in;
        const std::optional<char32_t> ch = next_utf8(text, in);
        if (ch) {
            const std::optional<std::uint8_t> byte = from_unicode(*ch);
            // Characters outside the code page get the placeholder, and so do those found below
            // 80h, such as ☺, whose byte would be a control code.
            data[out++] = static_cast<char>(byte && *byte >= 0x80 ? *byte : kPlaceholderCell);
        } else if (!at_end && cut_sequence(data + start, length - start)) {
            // The cut sequence is moved up to follow the finished cells and is not counted in the
            // result. With "a" E2h 98h the call returns 1 and pending is 2; the caller has to put
            // those bytes before the next block.
            pending = length - start;
            std::memmove(data + out, data + start, pending);
            return out;
        } else {
            // A byte that is part of no valid sequence is kept as it stands, which shows it as its
            // own code page character.
            data[out++] = data[in++];
        }
        const std::size_t ascii_end = next_non_ascii(data, in, length);
        // Source and target can overlap once something has shrunk, so memmove is required here.
        std::memmove(data + out, data + in, ascii_end - in);
        out += ascii_end - in;
        in = ascii_end;
    }
    return out;
}

std::string utf8_cells(std::string_view utf8_text) {
    std::string cells(utf8_text);
    std::size_t pending = 0;
    // With at_end true a cut sequence is copied byte by byte, so pending stays 0 and nothing is
    // lost from the end.
    cells.resize(utf8_to_cells(cells.data(), cells.size(), true, pending));
    return cells;
}

bool is_utf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (!next_utf8(text, pos)) return false;
    }
    return true;
}

std::uint8_t capital(std::uint8_t byte) {
    return kCase.capital[byte];
}

// True also for Γ, Θ and Ω, whose small letters have no byte in the code page.
bool is_capital(std::uint8_t byte) {
    return kCase.is_capital[byte];
}

// Working on characters, this reaches pairs the byte table cannot: γ gives Γ. A letter whose
// capital the code page lacks, such as à, comes back unchanged.
char32_t to_capital(char32_t ch) {
    if (ch >= U'a' && ch <= U'z') return ch - U'a' + U'A';
    for (const LetterPair& pair : kLetterPairs) {
        if (pair.small == ch) return to_unicode(pair.capital);
    }
    return ch;
}

char32_t to_small(char32_t ch) {
    if (ch >= U'A' && ch <= U'Z') return ch - U'A' + U'a';
    for (const LetterPair& pair : kLetterPairs) {
        if (to_unicode(pair.capital) == ch) return pair.small;
    }
    return ch;
}

std::string to_utf8(std::string_view cp437_text) {
    std::string out;
    out.reserve(cp437_text.size());
    // Control codes come out as their glyphs and byte 0 as a blank, so the result suits display;
    // host_text is the one that keeps line feeds.
    for (char c : cp437_text)
        append_utf8(out, to_unicode(static_cast<std::uint8_t>(c)));
    return out;
}

}  // namespace tuvo::cp437
