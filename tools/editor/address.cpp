// Addresses and counts through the calculator.
#include "tools/editor/address.h"

#include <string>

#include "platform/text.h"
#include "tools/evaluator.h"

namespace tuvo {

// Builds the calculator's text first, then checks the result. "%" is replaced as plain digits, so
// "%+10" with 500 becomes "500+10"; without a number it goes to the calculator unchanged.
Result<std::uint64_t> evaluate_address(std::string_view typed,
                                       std::optional<std::uint64_t> percent) {
    const Message out_of_range{MessageId::address_out_of_range, ""};
    std::string text;
    for (const char ch : typed) {
        if (ch == '%' && percent) {
            text += std::to_string(*percent);
        } else {
            text.push_back(upper(ch));
        }
    }
    // Tested after upper-casing, so "/ma" is refused too.
    if (text.find("/MA") != std::string::npos) return out_of_range;
    const Result<FixedPoint> value = evaluate_value(text);
    if (!value.ok()) return value.error();
    const std::int64_t whole = value.value().integer_part();
    // The sign is read from the millionths, so -0.5 is refused although its fraction would be
    // dropped.
    if (value.value().millionths() < 0 || whole > kHighestAddress) return out_of_range;
    return static_cast<std::uint64_t>(whole);
}

}  // namespace tuvo
