// The expression evaluator: TUVO's programmer's calculator. An expression of
// decimal, character and based operands joined by "*/+-&UuXx" is worked out
// strictly from left to right in signed fixed-point numbers (10 integer
// digits, 6 decimal places; "Overflow" beyond them), and shown in decimal or, integer part only, in
// a base from 2 to 16. The editor computes its addresses and counts here too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "command/vocabulary/messages.h"

namespace tuvo {

// A signed fixed-point number held as a whole count of millionths, with at
// most 10 integer digits: the calculator's register. Every operation is worked
// out exactly and a result beyond the register's range is not wrapped into a
// wrong number but marked as an overflow, which stays through later operations.
class FixedPoint {
  public:
    static constexpr std::int64_t kScale = 1'000'000;
    // The integer part stays below 10^10; millionths stay below this bound in magnitude.
    static constexpr std::int64_t kBound = 10'000'000'000 * kScale;

    constexpr FixedPoint() = default;

    // The value of a count of millionths; an overflow beyond the register's range.
    template <typename Integer>
    static constexpr FixedPoint from_millionths(Integer millionths) {
        FixedPoint value;
        if (millionths >= kBound) {
            value.millionths_ = kBound;
        } else if (millionths <= -kBound) {
            value.millionths_ = -kBound;
        } else {
            value.millionths_ = static_cast<std::int64_t>(millionths);
        }
        return value;
    }

    // The value of a whole number; an overflow beyond the register's range.
    static constexpr FixedPoint from_integer(std::int64_t integer) {
        constexpr std::int64_t kIntegerBound = kBound / kScale;
        if (integer >= kIntegerBound) return from_millionths(kBound);
        if (integer <= -kIntegerBound) return from_millionths(-kBound);
        return from_millionths(integer * kScale);
    }

    // Whether a result left the register's range. An overflowed value's integer
    // part is +-10^10, outside every range a caller checks.
    constexpr bool overflowed() const { return millionths_ == kBound || millionths_ == -kBound; }

    // The value as a count of millionths.
    constexpr std::int64_t millionths() const { return millionths_; }

    // The integer part, the fraction dropped toward zero.
    constexpr std::int64_t integer_part() const { return millionths_ / kScale; }

    constexpr bool operator==(const FixedPoint&) const = default;

  private:
    std::int64_t millionths_ = 0;
};

// The text shown instead of a result beyond the register's range.
inline constexpr std::string_view kOverflowText = "Overflow";

// The decimal form of a value: trailing zeros of the fraction and a bare point
// dropped, "0" for an empty integer part, "-" in front of negative values;
// "Overflow" for a value beyond the register's range.
std::string format_decimal(FixedPoint value);

// A whole number written in a base from 2 to 16 with upper-case digits and a
// "-" in front of negative values; an empty text for any other base.
std::string convert_to_base(std::int64_t integer, int base);

// The value of an expression; fails with X17 or X18 for a bad operand.
Result<FixedPoint> evaluate_value(std::string_view expression);

// The result text of an expression shown in the base that base_text names
// (empty: decimal with fraction; "H...": 16; else a decimal 2 to 16). Fails
// with X18 for a bad base text, or X17/X18 for a bad operand.
Result<std::string> evaluate(std::string_view expression, std::string_view base_text);

// Works out a command holding "/MA" (any case): the expression is the text in
// front of the first "/MA", the base text what follows it (trailing blanks
// dropped). A text without "/MA" is all expression, shown in decimal.
Result<std::string> evaluate_command(std::string_view command_text);

}  // namespace tuvo
