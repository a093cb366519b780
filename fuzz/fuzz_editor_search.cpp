// Feeds arbitrary bytes to the editor's search: the text before the first NUL
// byte is read as a hex string and as an address, and as a pattern looked for
// in the bytes after it; every place the scan reports (or not) is checked
// against a plain byte-by-byte comparison, so a skipped or a false match aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/editor/address.h"
#include "tools/editor/byte_search.h"

namespace {

bool matches_at(std::string_view data, std::size_t at, std::string_view pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != tuvo::kAnyByte && data[at + i] != pattern[i]) return false;
    }
    return true;
}

std::size_t first_match(std::string_view data, std::string_view pattern, std::size_t from) {
    if (pattern.empty() || data.size() < pattern.size()) return std::string_view::npos;
    for (std::size_t at = from; at + pattern.size() <= data.size(); ++at) {
        if (matches_at(data, at, pattern)) return at;
    }
    return std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const auto split = text.find('\0');
    const std::string_view pattern = text.substr(0, split);
    const std::string_view data =
        split == std::string_view::npos ? std::string_view{} : text.substr(split + 1);

    (void)tuvo::evaluate_address(pattern, size);
    const auto hex = tuvo::parse_hex_string(pattern);
    for (const std::string_view wanted :
         {pattern, hex.ok() ? std::string_view(hex.value()) : std::string_view{}}) {
        const std::size_t from = size % 7;
        if (tuvo::find_pattern(data, wanted, from) != first_match(data, wanted, from)) std::abort();
    }
    return 0;
}
