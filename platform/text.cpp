// Fixed-width text helpers (see text.h).
#include "platform/text.h"

#include <algorithm>

#include "platform/cp437.h"

namespace tuvo {

std::string_view trim_right(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    // For empty or all-blank text find_last_not_of gives npos, and the result is an empty view.
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string_view trimmed(std::string_view text, std::string_view blanks) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

char upper(char ch) {
    // The cast to an unsigned byte keeps codes from 0x80 up from turning negative where char is
    // signed.
    return static_cast<char>(cp437::capital(static_cast<std::uint8_t>(ch)));
}

std::uint8_t upper(std::uint8_t code) {
    return cp437::capital(code);
}

bool is_letter(char ch) {
    // Folding first leaves one range to test. É lies outside A to Z, so accented letters do not
    // count.
    const char up = upper(ch);
    return up >= 'A' && up <= 'Z';
}

std::string upper_cased(std::string_view text) {
    std::string result(text);
    for (char& ch : result)
        ch = upper(ch);
    return result;
}

bool same_name(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many bytes of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return upper(x) == upper(y); });
}

std::string right_aligned(std::uint64_t number, std::size_t width) {
    std::string text = std::to_string(number);
    // Without the test, width minus a larger size would wrap round to a huge count.
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

std::string padded(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.resize(width, ' ');
    return out;
}

}  // namespace tuvo
