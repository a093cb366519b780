// Feeds arbitrary bytes, as a terminal would send them, to the key parser: it
// may not crash or hang, it decodes the same keys whether the bytes come in one
// read or one at a time, never more keys than bytes, never a character of code
// 0, and once the ESC timeout has passed nothing is left pending.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "screen/key_parser.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// Takes every key decoded so far, checking each.
void drain(tuvo::KeyParser& parser, std::vector<tuvo::Key>& keys) {
    while (const auto key = parser.next()) {
        require(key->extended || key->code != 0);
        keys.push_back(*key);
    }
}

// The keys of bytes fed in reads of the given size, with the timeout after
// every read that the mask picks while a sequence is unfinished.
std::vector<tuvo::Key> decode(std::string_view bytes, std::uint8_t erase, std::size_t piece,
                              std::uint8_t timeout_mask) {
    tuvo::KeyParser parser(erase);
    std::vector<tuvo::Key> keys;
    std::size_t reads = 0;
    for (std::size_t at = 0; at < bytes.size(); at += piece, ++reads) {
        if (piece == 1) {
            parser.feed(static_cast<std::uint8_t>(bytes[at]));
        } else {
            parser.feed(bytes.substr(at, piece));
        }
        drain(parser, keys);
        if (parser.pending() && (timeout_mask >> (reads % 8) & 1) != 0) {
            parser.timeout_elapsed();
            require(!parser.pending());
            drain(parser, keys);
        }
    }
    parser.timeout_elapsed();
    require(!parser.pending());
    drain(parser, keys);
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t erase = (data[0] & 1) != 0 ? 0x08 : 0x7F;
    const std::uint8_t timeout_mask = data[1];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    const auto whole = decode(bytes, erase, bytes.size() + 1, 0);
    require(whole.size() <= bytes.size());
    require(decode(bytes, erase, 1, 0) == whole);
    const auto with_timeouts = decode(bytes, erase, 1 + data[0] % 5, timeout_mask);
    require(with_timeouts.size() <= bytes.size());
    return 0;
}
