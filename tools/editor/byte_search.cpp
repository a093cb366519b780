// The search scans with memmem for the longest run of the pattern that holds no
// "?" and checks the whole pattern only where that run is found, so that the
// bytes between matches are skipped at the speed of the C library. A block keeps
// the last bytes of the block before it in front of it, so that a match across
// the border of two blocks is seen whole.
#include "tools/editor/byte_search.h"

#include <string.h>

#include <algorithm>
#include <cstring>
#include <span>

namespace tuvo {
namespace {

struct Run {
    std::size_t offset = 0;
    std::size_t length = 0;
};

// The longest stretch of the pattern without a "?" (the first of equal ones).
Run longest_literal_run(std::string_view pattern) {
    Run best;
    Run current;
    for (std::size_t i = 0; i <= pattern.size(); ++i) {
        if (i == pattern.size() || pattern[i] == kAnyByte) {
            if (current.length > best.length) best = current;
            current = Run{i + 1, 0};
        } else {
            ++current.length;
        }
    }
    return best;
}

bool matches_at(const char* at, std::string_view pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != kAnyByte && at[i] != pattern[i]) return false;
    }
    return true;
}

int hex_digit_value(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
}

}  // namespace

Result<std::string> parse_hex_string(std::string_view text) {
    const Message invalid{MessageId::invalid_hex_string, ""};
    std::string bytes;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ')
            ++end;
        if (end - i > 2) return invalid;
        int value = 0;
        for (std::size_t k = i; k < end; ++k) {
            const int digit = hex_digit_value(text[k]);
            if (digit < 0) return invalid;
            value = value * 16 + digit;
        }
        bytes.push_back(static_cast<char>(value));
        i = end;
    }
    if (bytes.empty()) return invalid;
    return bytes;
}

std::size_t find_pattern(std::string_view data, std::string_view pattern, std::size_t from) {
    const std::size_t length = pattern.size();
    if (length == 0 || data.size() < length || from > data.size() - length)
        return std::string_view::npos;
    const Run run = longest_literal_run(pattern);
    if (run.length == 0) return from;
    const std::size_t last = data.size() - length;  // the last place a match can start
    const char* base = data.data();
    for (std::size_t start = from; start <= last;) {
        // The run of a match that starts between `start` and `last` lies in this span.
        const void* hit = memmem(base + start + run.offset, last - start + run.length,
                                 pattern.data() + run.offset, run.length);
        if (hit == nullptr) return std::string_view::npos;
        const auto found =
            static_cast<std::size_t>(static_cast<const char*>(hit) - base) - run.offset;
        if (matches_at(base + found, pattern)) return found;
        start = found + 1;
    }
    return std::string_view::npos;
}

FileSearch::FileSearch(std::function<bool(std::uint64_t)> keep_going)
    : keep_going_(std::move(keep_going)) {}

FileSearchResult FileSearch::find(const platform::DosFile& file, std::uint64_t start,
                                  std::string_view pattern) {
    FileSearchResult result;
    if (pattern.empty()) return result;
    const std::size_t carried_at_most = pattern.size() - 1;
    buffer_.resize(carried_at_most + kBlockSize);
    std::uint64_t buffer_offset = start;  // the file offset of the buffer's first byte
    std::size_t carried = 0;
    for (bool first = true;; first = false) {
        if (!first && !keep_going_(buffer_offset + carried)) {
            result.end = FileSearchResult::End::cancelled;
            return result;
        }
        const platform::Result<std::size_t> got = file.read_at(
            buffer_offset + carried, std::span<char>(buffer_.data() + carried, kBlockSize));
        if (!got) {
            result.end = FileSearchResult::End::read_failed;
            return result;
        }
        const std::size_t held = carried + *got;
        const std::size_t at = find_pattern(std::string_view(buffer_.data(), held), pattern);
        if (at != std::string_view::npos) {
            result.end = FileSearchResult::End::found;
            result.offset = buffer_offset + at;
            return result;
        }
        if (*got < kBlockSize) return result;
        carried = std::min(carried_at_most, held);
        std::memmove(buffer_.data(), buffer_.data() + held - carried, carried);
        buffer_offset += held - carried;
    }
}

}  // namespace tuvo
