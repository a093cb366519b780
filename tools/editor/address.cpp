// Addresses and counts through the calculator.
#include "tools/editor/address.h"

#include <cctype>
#include <string>

#include "tools/evaluator.h"

namespace tuvo {

Result<std::uint64_t> evaluate_address(std::string_view typed,
                                       std::optional<std::uint64_t> percent) {
    const Message out_of_range{MessageId::address_out_of_range, ""};
    std::string text;
    for (const char ch : typed) {
        if (ch == '%' && percent) {
            text += std::to_string(*percent);
        } else {
            text.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
        }
    }
    if (text.find("/MA") != std::string::npos) return out_of_range;
    const Result<FixedPoint> value = evaluate_value(text);
    if (!value.ok()) return value.message();
    const std::int64_t whole = value.value().integer_part();
    if (value.value().millionths() < 0 || whole > kHighestAddress) return out_of_range;
    return static_cast<std::uint64_t>(whole);
}

}  // namespace tuvo
