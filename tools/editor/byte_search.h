// The editor's search: a string of bytes, "?" (3Fh) matching any byte, looked
// for in a file from a starting offset, block by block, with the matches that
// span two blocks found too; and the hex strings the hex search is typed as.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "command/vocabulary/messages.h"
#include "platform/dos_file.h"

namespace tuvo {

// The byte that matches any byte in a search string.
inline constexpr char kAnyByte = '?';

// The bytes of a hex string: blank-separated groups of one or two hexadecimal
// digits (one digit is read with a leading 0); fails with X39 for anything else
// or for a string of no groups.
Result<std::string> parse_hex_string(std::string_view text);

// The first offset at or after `from` in `data` where `pattern` matches whole, or npos.
std::size_t find_pattern(std::string_view data, std::string_view pattern, std::size_t from = 0);

struct FileSearchResult {
    enum class End { found, not_found, cancelled, read_failed };
    End end = End::not_found;
    std::uint64_t offset = 0;  // the match, when found
};

// The scan of a file: its blocks are read one after another from a starting offset.
class FileSearch {
  public:
    static constexpr std::size_t kBlockSize = 16384;

    // Between two blocks `keep_going` is asked, with the offset the search has reached;
    // false abandons the search.
    explicit FileSearch(std::function<bool(std::uint64_t)> keep_going);

    // The first match of a non-empty pattern at or after `start`.
    FileSearchResult find(const platform::DosFile& file, std::uint64_t start,
                          std::string_view pattern);

  private:
    std::function<bool(std::uint64_t)> keep_going_;
    std::vector<char> buffer_;
};

}  // namespace tuvo
