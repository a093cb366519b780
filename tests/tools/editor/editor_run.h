// Shared by the editor's tests: the editor run through the real program over a
// temporary drive C:, and the parts of its screen read back by row and column.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::test {

inline RunResult run_in(const TempDir& c, const std::string& tail, const std::string& keys,
                        std::vector<std::string> more = {}) {
    RunOptions options;
    options.args = {"--drive", "C=" + c.path().string()};
    options.args.insert(options.args.end(), more.begin(), more.end());
    if (!tail.empty()) options.args.push_back(tail);
    options.keys = keys;
    options.cwd = c.path();
    return run_tuvo(options);
}

inline std::string row(const RunResult& result, int r) {
    const auto rows = result.rows();
    return static_cast<std::size_t>(r) <= rows.size() ? rows[static_cast<std::size_t>(r - 1)]
                                                      : std::string{};
}

// The text of a row between two screen columns (1-based, inclusive).
inline std::string cols(const RunResult& result, int r, int first, int last) {
    const std::string text = row(result, r);
    std::string part;
    int col = 1;
    for (std::size_t pos = 0; pos < text.size() && col <= last; ++col) {
        const std::optional<char32_t> ch = cp437::next_utf8(text, pos);
        if (!ch) break;
        if (col >= first) cp437::append_utf8(part, *ch);
    }
    return part;
}

inline std::string message_row(const RunResult& result) {
    std::string text = cols(result, 7, 3, 79);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

inline std::string address_of(const RunResult& result, int slot = 1) {
    std::string text = cols(result, 5, slot == 1 ? 12 : 51, slot == 1 ? 37 : 76);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The two hexadecimal digits of a byte of the block as shown.
inline std::string hex_of(const RunResult& result, int index) {
    const int in_row = index % 16;
    const int col = in_row < 8 ? 13 + 3 * in_row : 39 + 3 * (in_row - 8);
    return cols(result, 9 + index / 16, col, col + 1);
}

inline std::string counting_bytes(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>('A' + i % 26));
    return bytes;
}

}  // namespace tuvo::test
