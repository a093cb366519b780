// Feeds arbitrary bytes, as a terminal would send them, to the key parser: it
// may not crash or hang, it decodes the same keys whether the bytes come in one
// read or one at a time, never more keys than bytes, never a character of code
// 0, and once the ESC timeout has passed nothing is left pending. While a
// cursor colour answer is awaited, the same holds, the answer is the same in
// both readings, and it holds nothing but the characters of a colour.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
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
struct Decoded {
    std::vector<tuvo::Key> keys;
    std::optional<std::string> colour;
};

Decoded decode(std::string_view bytes, std::uint8_t erase, bool await_colour, std::size_t piece,
               std::uint8_t timeout_mask) {
    tuvo::KeyParser parser(erase);
    if (await_colour) parser.await_colour_answer();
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
    const std::optional<std::string>& colour = parser.colour_answer();
    require(await_colour || !colour);
    if (colour) {
        require(colour->find_first_not_of("0123456789abcdefABCDEF/:#rgb") == std::string::npos);
    }
    return {keys, colour};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t erase = (data[0] & 1) != 0 ? 0x08 : 0x7F;
    const std::uint8_t timeout_mask = data[1];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    const bool await_colour = (data[0] & 2) != 0;
    const Decoded whole = decode(bytes, erase, await_colour, bytes.size() + 1, 0);
    require(whole.keys.size() <= bytes.size());
    const Decoded bytewise = decode(bytes, erase, await_colour, 1, 0);
    require(bytewise.keys == whole.keys && bytewise.colour == whole.colour);
    const Decoded with_timeouts = decode(bytes, erase, await_colour, 1 + data[0] % 5, timeout_mask);
    require(with_timeouts.keys.size() <= bytes.size());
    return 0;
}
