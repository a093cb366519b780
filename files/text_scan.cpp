// The text scanner of the search command: line pieces, "?" matching and
// the chunked search that finds line numbers only where the text occurs.
#include "files/text_scan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

const char* find_text(const char* data, std::size_t length, std::string_view text) {
    if (text.size() == 1) return static_cast<const char*>(std::memchr(data, text[0], length));
    return static_cast<const char*>(memmem(data, length, text.data(), text.size()));
}

}  // namespace

std::size_t count_byte(const char* data, std::size_t length, char value) {
    // Eight bytes at a time: a byte equal to value becomes 0 after the XOR, and the
    // carry-free test below turns each zero byte into a 1 in its lane; the lanes
    // are summed every 255 words, before one could overflow.
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    const std::uint64_t spread = kOnes * static_cast<unsigned char>(value);
    std::size_t count = 0;
    std::size_t i = 0;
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
    const std::string_view anchor_text = anchor();
    std::size_t from = anchor_offset_;
    const std::size_t last_start = piece.size() - text_.size();
    while (from < piece.size()) {
        const char* hit = find_text(piece.data() + from, piece.size() - from, anchor_text);
        if (hit == nullptr) return false;
        const std::size_t start = static_cast<std::size_t>(hit - piece.data()) - anchor_offset_;
        if (start > last_start) return false;
        if (matches_at(piece, start)) return true;
        from = static_cast<std::size_t>(hit - piece.data()) + 1;
    }
    return false;
}

TextScanner::TextScanner(const SearchPattern& pattern)
    : pattern_(pattern), buffer_(kLinePieceWidth + kChunkSize) {}

std::span<char> TextScanner::space() {
    return std::span<char>(buffer_).subspan(carried_, kChunkSize);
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
    char* data = buffer_.data();
    const std::size_t fresh = carried_;
    std::size_t begin = 0;
    if (skip_line_feed_ && fresh == 0 && length > 0 && data[0] == kLineFeed) begin = 1;
    if (length > fresh) skip_line_feed_ = false;

    if (const void* stop = std::memchr(data + fresh, kEndOfFile, length - fresh)) {
        length = static_cast<std::size_t>(static_cast<const char*>(stop) - data);
        final_chunk = true;
    }
    for (char* nul = data + fresh;
         (nul = static_cast<char*>(
              std::memchr(nul, '\0', length - static_cast<std::size_t>(nul - data)))) != nullptr;) {
        *nul = ' ';
    }
    const bool has_cr = std::memchr(data + begin, kCarriageReturn, length - begin) != nullptr;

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
    const char* data = buffer_.data();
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
            const char* hit = find_text(data + position, end - position, anchor);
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
    const char* data = buffer_.data();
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
