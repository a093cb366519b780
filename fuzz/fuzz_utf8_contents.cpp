// Feeds arbitrary bytes to the reading of file contents as UTF-8: the first byte
// gives where the text is cut in two parts, the rest is the text. Decoding the two
// parts in turn, the sequence cut between them carried over, must give the cells
// of decoding it whole, never more cells than bytes; and whether the text reads as
// UTF-8 must not change when the window ends inside a sequence the rest completes.
// Otherwise the target aborts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/cp437.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(bytes + 1), size - 1);
    const std::size_t cut = text.empty() ? 0 : bytes[0] % (text.size() + 1);

    const std::string whole = tuvo::cp437::utf8_cells(text);
    if (whole.size() > text.size()) std::abort();

    std::string parts = text.substr(0, cut);
    std::size_t pending = 0;
    parts.resize(tuvo::cp437::utf8_to_cells(parts.data(), parts.size(), false, pending) + pending);
    const std::size_t cells = parts.size() - pending;
    parts += text.substr(cut);
    std::size_t left = 0;
    parts.resize(
        cells + tuvo::cp437::utf8_to_cells(parts.data() + cells, parts.size() - cells, true, left));
    if (left != 0 || parts != whole) std::abort();

    const std::string_view window = std::string_view(text).substr(0, cut);
    const bool multi_byte_in_window = std::any_of(window.begin(), window.end(), [](char ch) {
        return static_cast<unsigned char>(ch) >= 0x80;
    });
    if (tuvo::cp437::reads_as_utf8(text, true) && multi_byte_in_window &&
        !tuvo::cp437::reads_as_utf8(window, false))
        std::abort();
    return 0;
}
