// The expression evaluator: operand syntax, left-to-right evaluation in fixed
// point, and the result forms.
#include "tools/evaluator.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "platform/text.h"

namespace tuvo {
namespace {

// Products and quotients of two values need more than 64 bits before they are scaled back.
__extension__ typedef __int128 Wide;

// U is the logical or, X the exclusive or, in either case. Neither letter is a hexadecimal digit,
// so splitting at operators cannot cut a based number.
constexpr std::string_view kOperators = "*/+-&UuXx";
// A digit's place in this text is its value, both when reading and when writing numbers.
constexpr std::string_view kDigitSet = "0123456789ABCDEF";
constexpr std::string_view kEvaluatorSwitch = "/MA";
constexpr int kMinBase = 2;
// Doubles as digit_value's answer for a character that is no digit.
constexpr int kMaxBase = 16;
constexpr int kFractionDigits = 6;
constexpr std::uint64_t kLow16Bits = 0xFFFF;
constexpr std::uint64_t kBits16To23 = 0xFF0000;
constexpr std::uint64_t kLow24Bits = 0xFFFFFF;

// Only the space counts; a tab is treated as part of an operand.
bool is_blank(char ch) {
    return ch == ' ';
}

bool is_quote(char ch) {
    return ch == '"' || ch == '\'';
}

bool is_operator(char ch) {
    return kOperators.find(ch) != std::string_view::npos;
}

std::string_view without_leading_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    return text;
}

Message invalid_number(std::string_view operand) {
    return Message{MessageId::invalid_number, std::string(trim_right(operand))};
}

Message invalid_base(std::string_view text) {
    return Message{MessageId::invalid_base, std::string(text)};
}

// A base text: blanks in front, then "H" (16) or a decimal number from 2 to 16.
// An empty text names no base (std::nullopt with valid set); any other text is invalid.
struct BaseText {
    // False by default, so an empty BaseText{} is the answer for a bad text.
    bool valid = false;
    std::optional<int> base;
};

BaseText read_base(std::string_view text) {
    text = without_leading_blanks(text);
    if (text.empty()) return BaseText{true, std::nullopt};
    // Whatever follows the H is ignored.
    if (upper(text.front()) == 'H') return BaseText{true, kMaxBase};
    int value = 0;
    for (const char ch : text) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) return BaseText{};
        value = value * 10 + (ch - '0');
        // Leaving as soon as 16 is exceeded keeps a long row of digits from overflowing the int.
        // Leading zeros are accepted, so "016" is 16.
        if (value > kMaxBase) return BaseText{};
    }
    if (value < kMinBase) return BaseText{};
    return BaseText{true, value};
}

// The 16 returned for other characters is not below any base, so the caller's single test against
// the base rejects both foreign characters and digits too large for it.
int digit_value(char ch) {
    const auto position = kDigitSet.find(upper(ch));
    return position == std::string_view::npos ? kMaxBase : static_cast<int>(position);
}

// The first six decimal places of the base-b fraction 0.d1d2...dn, dropping the
// rest: the digits are multiplied by ten in place, each carry out being the
// next decimal digit.
std::int64_t fraction_millionths(std::vector<int> digits, int base) {
    // Base 16 with the one digit 8 gives 8 * 10 = 80, which leaves 0 and carries 5; the later
    // places carry 0, so the result is 500000, or 0.5. An empty fraction gives 0.
    std::int64_t millionths = 0;
    for (int place = 0; place < kFractionDigits; ++place) {
        int carry = 0;
        for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
            // A digit is at most base - 1 and the carry at most 9, so the product stays below 10 *
            // base and the new carry is again one decimal digit.
            const int product = *digit * 10 + carry;
            *digit = product % base;
            carry = product / base;
        }
        millionths = millionths * 10 + carry;
    }
    return millionths;
}

// Digits with at most one point, in a base; at least one digit.
std::optional<FixedPoint> read_digits(std::string_view text, int base) {
    // Digits beyond the register's range make an overflow, not a smaller number.
    Wide integer = 0;
    std::vector<int> fraction;
    bool point = false;
    bool any_digit = false;
    for (const char ch : text) {
        if (ch == '.') {
            if (point) return std::nullopt;
            point = true;
            continue;
        }
        const int digit = digit_value(ch);
        if (digit >= base) return std::nullopt;
        any_digit = true;
        if (point) {
            fraction.push_back(digit);
        } else {
            // Stops growing once the bound is passed. The number is then already far out of range,
            // and the cap keeps the 128-bit value and its later scaling from overflowing, however
            // many digits follow.
            if (integer < FixedPoint::kBound) integer = integer * base + digit;
        }
    }
    // Rejects an empty text and a lone point, while "5." and ".5" both pass.
    if (!any_digit) return std::nullopt;
    return FixedPoint::from_millionths(integer * FixedPoint::kScale +
                                       fraction_millionths(std::move(fraction), base));
}

// A comma decides first: the text behind it must name a base, and the digits in front are read in
// that base, so "1F,H" is 31. Without a comma the operand is empty, a quoted character or a
// decimal number.
Result<FixedPoint> read_operand(std::string_view operand) {
    const auto comma = operand.find(',');
    if (comma != std::string_view::npos) {
        const BaseText base = read_base(operand.substr(comma + 1));
        if (!base.valid || !base.base) return invalid_base(trim_right(operand));
        const auto value = read_digits(operand.substr(0, comma), *base.base);
        if (!value) return invalid_number(operand);
        return *value;
    }
    // An empty operand counts as 0, which is what makes a leading sign work: "-5" is worked out as
    // 0 + 0 - 5.
    if (operand.empty()) return FixedPoint{};
    if (is_quote(operand.front())) {
        if (operand.size() < 2) return invalid_number(operand);
        // Only the first character behind the quote counts, so 'AB' gives 65, the code of A.
        return FixedPoint::from_integer(static_cast<unsigned char>(operand[1]));
    }
    const auto value = read_digits(operand, 10);
    if (!value) return invalid_number(operand);
    return *value;
}

std::uint64_t low_24_bits(FixedPoint value) {
    // The fraction is dropped first. Converting to unsigned gives the two's complement, so -1
    // becomes FFFFFFh.
    return static_cast<std::uint64_t>(value.integer_part()) & kLow24Bits;
}

// The logical operators combine the low 16 bits of the two whole numbers and
// take bits 16 to 23 from the right-hand one; negative values take part as
// their two's complement.
FixedPoint combine_bits(char op, FixedPoint left, FixedPoint right) {
    const std::uint64_t a = low_24_bits(left);
    const std::uint64_t b = low_24_bits(right);
    std::uint64_t bits = 0;
    switch (op) {
        case '&':
            bits = a & b;
            break;
        case 'U':
        case 'u':
            bits = a | b;
            break;
        default:
            bits = a ^ b;
            break;
    }
    // 65537 & 131073 is 10001h and 20001h: the low halves give 1, the upper bits 20000h come from
    // the right, and the result is 131073. It is never negative and at most FFFFFFh.
    return FixedPoint::from_integer(
        static_cast<std::int64_t>((bits & kLow16Bits) | (b & kBits16To23)));
}

FixedPoint apply(char op, FixedPoint left, FixedPoint right) {
    // Returning the overflowed operand unchanged carries the mark through the rest of the
    // expression, whatever operators follow.
    if (left.overflowed()) return left;
    if (right.overflowed()) return right;
    const Wide a = left.millionths();
    const Wide b = right.millionths();
    switch (op) {
        case '*':
            // Both factors are scaled, so one scale is divided out again: 1.5 * 2 is 1500000 *
            // 2000000 / 1000000 = 3000000. Each factor is below 10^16, so the product fits in 128
            // bits.
            return FixedPoint::from_millionths(a * b / FixedPoint::kScale);
        case '/':
            // A zero divisor makes the result 0, with neither an error nor an overflow mark.
            if (b == 0) return FixedPoint{};
            // Scaling up before the division keeps six decimal places: 1 / 3 gives 333333
            // millionths, the rest cut off.
            return FixedPoint::from_millionths(a * FixedPoint::kScale / b);
        case '+':
            return FixedPoint::from_millionths(a + b);
        case '-':
            return FixedPoint::from_millionths(a - b);
        default:
            return combine_bits(op, left, right);
    }
}

}  // namespace

std::string format_decimal(FixedPoint value) {
    if (value.overflowed()) return std::string(kOverflowText);
    const std::int64_t millionths = value.millionths();
    const std::uint64_t magnitude = millionths < 0 ? 0 - static_cast<std::uint64_t>(millionths)
                                                   : static_cast<std::uint64_t>(millionths);
    const auto scale = static_cast<std::uint64_t>(FixedPoint::kScale);
    std::string text = std::to_string(magnitude / scale);
    std::uint64_t fraction = magnitude % scale;
    if (fraction != 0) {
        std::string digits(kFractionDigits, '0');
        // Filled from the right into zeros, so leading zeros of the fraction survive: 50000
        // millionths become "050000" and, after trimming, ".05".
        for (int place = kFractionDigits - 1; place >= 0; --place) {
            digits[static_cast<std::size_t>(place)] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        // The fraction is not 0 here, so there is a nonzero digit to find.
        digits.erase(digits.find_last_not_of('0') + 1);
        text += '.';
        text += digits;
    }
    // The sign comes from the whole value, since the integer part alone would lose it for -0.5.
    if (millionths < 0) text.insert(0, 1, '-');
    return text;
}

std::string convert_to_base(std::int64_t integer, int base) {
    // Also keeps the loop below from dividing by zero and from reading past the digit set.
    if (base < kMinBase || base > kMaxBase) return {};
    // Negated as an unsigned number, because the lowest 64-bit value has no positive counterpart
    // in the signed type.
    std::uint64_t magnitude =
        integer < 0 ? 0 - static_cast<std::uint64_t>(integer) : static_cast<std::uint64_t>(integer);
    const auto radix = static_cast<std::uint64_t>(base);
    std::string text;
    // The body runs at least once, so zero gives "0" and not an empty text.
    do {
        text += kDigitSet[static_cast<std::size_t>(magnitude % radix)];
        magnitude /= radix;
    } while (magnitude != 0);
    // The digits stand in reverse order at this point, so the sign goes last: -255 in base 16 is
    // "FF-" before it is turned round.
    if (integer < 0) text += '-';
    std::reverse(text.begin(), text.end());
    return text;
}

// Applies each operator as soon as its right operand is read, without precedence: "2+3*4" goes 0 +
// 2 = 2, 2 + 3 = 5, 5 * 4 = 20. The first bad operand ends the work with its error.
Result<FixedPoint> evaluate_value(std::string_view expression) {
    FixedPoint accumulator;
    char pending = '+';
    std::size_t position = 0;
    while (position < expression.size()) {
        while (position < expression.size() && is_blank(expression[position]))
            ++position;
        const std::size_t start = position;
        char open_quote = '\0';
        while (position < expression.size()) {
            const char ch = expression[position];
            // Operators between quotes belong to the operand, so '+' in quotes is the number 43. A
            // quote left open takes in the rest of the expression.
            if (open_quote != '\0') {
                if (ch == open_quote) open_quote = '\0';
            } else if (is_quote(ch)) {
                open_quote = ch;
            } else if (is_operator(ch)) {
                break;
            }
            ++position;
        }
        const auto operand = read_operand(expression.substr(start, position - start));
        if (!operand.ok()) return operand.error();
        accumulator = apply(pending, accumulator, operand.value());
        // An operator at the very end has no operand and is ignored.
        if (position + 1 >= expression.size()) break;
        // The inner loop stops before the end only at an operator, so this character is always
        // one.
        pending = expression[position];
        ++position;
    }
    return accumulator;
}

Result<std::string> evaluate(std::string_view expression, std::string_view base_text) {
    // Read before the expression, so a bad base is reported even when an operand is bad as well.
    const BaseText base = read_base(base_text);
    if (!base.valid) {
        std::string shown(base_text);
        for (char& ch : shown)
            ch = upper(ch);
        return invalid_base(shown);
    }
    const auto value = evaluate_value(expression);
    if (!value.ok()) return value.error();
    // An overflow takes the decimal way even with a base given, because format_decimal turns it
    // into the word, while convert_to_base would write the bound as if it were a result.
    if (!base.base || value.value().overflowed()) return format_decimal(value.value());
    return convert_to_base(value.value().integer_part(), *base.base);
}

Result<std::string> evaluate_command(std::string_view command_text) {
    // The switch is searched in an upper-case copy and the cuts are made in the original, so
    // offsets must agree in both. "255/MAH" splits into "255" and "H" and gives "FF".
    const std::string upper_text = upper_cased(command_text);
    const auto at = upper_text.find(kEvaluatorSwitch);
    if (at == std::string::npos) return evaluate(command_text, {});
    return evaluate(command_text.substr(0, at),
                    trim_right(command_text.substr(at + kEvaluatorSwitch.size())));
}

}  // namespace tuvo
