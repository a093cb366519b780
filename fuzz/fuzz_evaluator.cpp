// Feeds arbitrary bytes to the expression evaluator, whole and as an
// expression and base split at the first NUL byte: it may answer with a
// result or a message, never crash, hang or overflow.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "tools/evaluator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)tuvo::evaluate_command(text);

    const auto split = text.find('\0');
    const std::string_view expression = text.substr(0, split);
    const std::string_view base =
        split == std::string_view::npos ? std::string_view{} : text.substr(split + 1);
    const auto value = tuvo::evaluate_value(expression);
    if (value.ok()) {
        (void)tuvo::format_decimal(value.value());
        for (int radix = 0; radix <= 17; ++radix) {
            (void)tuvo::convert_to_base(value.value().integer_part(), radix);
        }
    }
    (void)tuvo::evaluate(expression, base);

    if (size >= sizeof(std::int64_t)) {
        std::int64_t raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        (void)tuvo::convert_to_base(raw, 2 + static_cast<int>(size % 15));
        (void)tuvo::format_decimal(tuvo::FixedPoint::from_millionths(raw));
    }
    return 0;
}
