// The text reader of the viewer and the printer: block reads through one
// buffer, line ends found with memchr, the 160-character cut, NUL as blank,
// Ctrl-Z as the end of the file, looked for only in the bytes that are used.
#include "command/viewer/text_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "files/byte_pass.h"
#include "platform/cp437.h"

namespace tuvo {
namespace {

constexpr unsigned char kLineFeed = '\n';
constexpr unsigned char kEndOfFile = 26;
// One character more than a line keeps, so that a carriage return just past the
// cut is still seen and dropped.
constexpr std::size_t kKeptWithCarriageReturn = kTextLineWidth + 1;

}  // namespace

bool reads_as_utf8(ByteSource& source) {
    std::string leading(
        static_cast<std::size_t>(std::min<std::uint64_t>(source.size(), cp437::kUtf8Window)), '\0');
    const auto got = source.read_at(
        0,
        std::span<unsigned char>(reinterpret_cast<unsigned char*>(leading.data()), leading.size()));
    if (!got) return false;
    leading.resize(*got);
    return cp437::reads_as_utf8(leading, source.size() <= leading.size());
}

TextReader::TextReader(ByteSource& source, std::span<unsigned char> buffer, std::uint64_t start,
                       bool utf8)
    : source_(source), buffer_(buffer), block_offset_(start), utf8_(utf8) {}

bool TextReader::fill() {
    if (last_block_) return false;
    block_offset_ += length_;
    pos_ = 0;
    length_ = 0;
    checked_ = 0;
    const auto got = source_.read_at(block_offset_, buffer_);
    ++reads_;
    if (!got) {
        failed_ = true;
        last_block_ = true;
        return false;
    }
    length_ = std::min(*got, buffer_.size());
    if (length_ == 0 || block_offset_ + length_ >= source_.size()) last_block_ = true;
    return length_ > 0;
}

void TextReader::end_at(std::size_t end_mark) {
    length_ = end_mark;
    checked_ = end_mark;
    last_block_ = true;
}

void TextReader::check_for_end_mark(std::size_t up_to) {
    if (up_to <= checked_) return;
    const unsigned char* from = buffer_.data() + checked_;
    const void* end_mark = std::memchr(from, kEndOfFile, std::min(up_to, length_) - checked_);
    if (end_mark != nullptr) {
        end_at(
            static_cast<std::size_t>(static_cast<const unsigned char*>(end_mark) - buffer_.data()));
        return;
    }
    checked_ = std::min(up_to, length_);
}

bool TextReader::next_line(std::string& line) {
    line.clear();
    std::uint64_t raw_length = 0;
    bool started = false;
    bool ended_at_line_feed = false;
    // A UTF-8 character takes up to four bytes.
    const std::size_t kept = utf8_ ? 4 * kKeptWithCarriageReturn : kKeptWithCarriageReturn;
    for (;;) {
        if (pos_ == length_ && !fill()) break;
        check_for_end_mark(length_);
        if (pos_ == length_) break;
        const unsigned char* start = buffer_.data() + pos_;
        const std::size_t available = length_ - pos_;
        const void* line_feed = std::memchr(start, kLineFeed, available);
        const std::size_t chunk =
            line_feed != nullptr
                ? static_cast<std::size_t>(static_cast<const unsigned char*>(line_feed) - start)
                : available;
        if (line.size() < kept) {
            const std::size_t take = std::min(chunk, kept - line.size());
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
    const bool whole = raw_length == line.size();
    if (utf8_) line = cp437::utf8_cells(line);
    if (ended_at_line_feed && whole && !line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kTextLineWidth) line.resize(kTextLineWidth);
    std::replace(line.begin(), line.end(), '\0', ' ');
    return true;
}

std::uint64_t TextReader::skip_lines(std::uint64_t count) {
    if (count == 0) return 0;
    std::uint64_t mark = 0;
    return skip_lines(count, count, std::span<std::uint64_t>(&mark, 1)).lines;
}

TextReader::LinePass TextReader::skip_lines(std::uint64_t first, std::uint64_t every,
                                            std::span<std::uint64_t> marks) {
    LinePass pass;
    bool inside_line = false;  // bytes of a line without its line feed have been passed
    while (pass.marks < marks.size()) {
        if (pos_ == length_ && !fill()) {
            if (inside_line) ++pass.lines;
            break;
        }
        // The pass looks for the end mark as it goes, so the bytes it passes need
        // no check of their own.
        const char* from = reinterpret_cast<const char*>(buffer_.data()) + pos_;
        const std::span<std::uint64_t> open_marks = marks.subspan(pass.marks);
        const std::uint64_t to_next_mark = first + pass.marks * every - pass.lines;
        const BytePass bytes =
            pass_bytes(from, length_ - pos_, static_cast<char>(kLineFeed), to_next_mark, every,
                       open_marks, static_cast<char>(kEndOfFile));
        for (std::size_t i = 0; i < bytes.marks; ++i)
            open_marks[i] += block_offset_ + pos_;
        if (bytes.length > 0) inside_line = from[bytes.length - 1] != static_cast<char>(kLineFeed);
        const std::size_t passed_from = pos_;
        pos_ += bytes.length;
        pass.lines += bytes.found;
        pass.marks += bytes.marks;
        if (bytes.stopped) {
            end_at(pos_);
        } else if (passed_from <= checked_) {
            checked_ = std::max(checked_, pos_);
        }
    }
    if (pass.marks > 0 && marks[pass.marks - 1] == position() && !more()) --pass.marks;
    return pass;
}

bool TextReader::more() {
    if (pos_ == length_ && !fill()) return false;
    // After a pass over lines only the next byte is new, and is looked at alone.
    if (pos_ == checked_) {
        if (buffer_[pos_] == kEndOfFile) {
            end_at(pos_);
            return false;
        }
        ++checked_;
        return true;
    }
    check_for_end_mark(pos_ + 1);
    return pos_ < length_;
}

void TextReader::seek(std::uint64_t offset) {
    if (offset >= block_offset_ && offset <= block_offset_ + length_) {
        pos_ = static_cast<std::size_t>(offset - block_offset_);
        return;
    }
    block_offset_ = offset;
    length_ = 0;
    pos_ = 0;
    checked_ = 0;
    last_block_ = false;
}

}  // namespace tuvo
