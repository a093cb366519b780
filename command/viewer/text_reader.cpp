// The text reader of the viewer and the printer: block reads through one
// buffer, line ends found with memchr, the 160-character cut, NUL as blank,
// Ctrl-Z as the end of the file.
#include "command/viewer/text_reader.h"

#include <algorithm>
#include <cstring>

namespace tuvo {
namespace {

constexpr unsigned char kLineFeed = '\n';
constexpr unsigned char kEndOfFile = 26;
// One character more than a line keeps, so that a carriage return just past the
// cut is still seen and dropped.
constexpr std::size_t kKeptWithCarriageReturn = kTextLineWidth + 1;
// Passing over many lines, whole stretches of this many bytes are counted
// rather than searched line by line. The count runs in pieces short enough for
// 8-bit counters, a loop the compiler turns into vector code.
constexpr std::size_t kStretch = 1024;
constexpr std::size_t kCountPiece = 128;
constexpr std::uint64_t kLinesWorthCounting = 32;

std::uint64_t line_feeds_in_stretch(const unsigned char* p) {
    std::uint64_t total = 0;
    for (std::size_t piece = 0; piece < kStretch; piece += kCountPiece) {
        std::uint8_t count = 0;
        for (std::size_t i = 0; i < kCountPiece; ++i)
            count = static_cast<std::uint8_t>(count + (p[piece + i] == kLineFeed ? 1 : 0));
        total += count;
    }
    return total;
}

}  // namespace

TextReader::TextReader(ByteSource& source, std::span<unsigned char> buffer, std::uint64_t start)
    : source_(source), buffer_(buffer), block_offset_(start) {}

bool TextReader::fill() {
    if (last_block_) return false;
    block_offset_ += length_;
    pos_ = 0;
    length_ = 0;
    const auto got = source_.read_at(block_offset_, buffer_);
    ++reads_;
    if (!got) {
        failed_ = true;
        last_block_ = true;
        return false;
    }
    length_ = std::min(*got, buffer_.size());
    if (length_ == 0 || block_offset_ + length_ >= source_.size()) last_block_ = true;
    const void* end_mark = std::memchr(buffer_.data(), kEndOfFile, length_);
    if (end_mark != nullptr) {
        length_ =
            static_cast<std::size_t>(static_cast<const unsigned char*>(end_mark) - buffer_.data());
        last_block_ = true;
    }
    return length_ > 0;
}

bool TextReader::next_line(std::string& line) {
    line.clear();
    std::uint64_t raw_length = 0;
    bool started = false;
    bool ended_at_line_feed = false;
    for (;;) {
        if (pos_ == length_ && !fill()) break;
        const unsigned char* start = buffer_.data() + pos_;
        const std::size_t available = length_ - pos_;
        const void* line_feed = std::memchr(start, kLineFeed, available);
        const std::size_t chunk =
            line_feed != nullptr
                ? static_cast<std::size_t>(static_cast<const unsigned char*>(line_feed) - start)
                : available;
        if (line.size() < kKeptWithCarriageReturn) {
            const std::size_t take = std::min(chunk, kKeptWithCarriageReturn - line.size());
            line.append(reinterpret_cast<const char*>(start), take);
        }
        raw_length += chunk;
        started = true;
        if (line_feed != nullptr) {
            pos_ += chunk + 1;
            ended_at_line_feed = true;
            break;
        }
        pos_ += chunk;
    }
    if (!started) return false;
    if (ended_at_line_feed && raw_length == line.size() && !line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.size() > kTextLineWidth) line.resize(kTextLineWidth);
    std::replace(line.begin(), line.end(), '\0', ' ');
    return true;
}

std::uint64_t TextReader::skip_lines(std::uint64_t count) {
    std::uint64_t passed = 0;
    bool inside_line = false;  // bytes of a line without its line feed have been passed
    while (passed < count) {
        if (pos_ == length_ && !fill()) {
            if (inside_line) ++passed;
            break;
        }
        const unsigned char* base = buffer_.data();
        const unsigned char* p = base + pos_;
        const unsigned char* end = base + length_;
        while (count - passed >= kLinesWorthCounting &&
               end - p >= static_cast<std::ptrdiff_t>(kStretch)) {
            const std::uint64_t line_feeds = line_feeds_in_stretch(p);
            if (passed + line_feeds >= count) break;
            passed += line_feeds;
            p += kStretch;
            inside_line = p[-1] != kLineFeed;
        }
        while (passed < count) {
            const void* line_feed = std::memchr(p, kLineFeed, static_cast<std::size_t>(end - p));
            if (line_feed == nullptr) {
                if (p != end) inside_line = true;
                p = end;
                break;
            }
            p = static_cast<const unsigned char*>(line_feed) + 1;
            inside_line = false;
            ++passed;
        }
        pos_ = static_cast<std::size_t>(p - base);
    }
    return passed;
}

bool TextReader::skip_line() {
    return skip_lines(1) == 1;
}

bool TextReader::more() {
    return pos_ < length_ || fill();
}

void TextReader::seek(std::uint64_t offset) {
    if (offset >= block_offset_ && offset <= block_offset_ + length_) {
        pos_ = static_cast<std::size_t>(offset - block_offset_);
        return;
    }
    block_offset_ = offset;
    length_ = 0;
    pos_ = 0;
    last_block_ = false;
}

}  // namespace tuvo
