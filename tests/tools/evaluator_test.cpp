// The expression evaluator: operand forms, left-to-right evaluation, the
// logical operators, result forms, the messages and the 10-digit range.
#include "tools/evaluator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

namespace tuvo {
namespace {

// Checks the calculator by its text: a command goes in as typed, and the result or the message
// line that comes back is compared with the expected string. The helper turns success and failure
// into one string, so tables of cases can hold either. Further tests call the parts underneath
// directly, such as base conversion, decimal formatting and plain values without /MA, and a last
// one feeds in random bytes. Overflow counts as a result with its own text and not as an error.
std::string shown(std::string_view command) {
    const auto result = evaluate_command(command);
    return result.ok() ? result.value() : message_line(result.error());
}

TEST(Evaluator, CommandsAndTheirResults) {
    struct Case {
        std::string_view command;
        std::string_view shown;
    };
    // Operators apply strictly from left to right, so 2+3*4 is 20. A missing operand counts as 0,
    // which makes 5*-3 the same as 5*0-3. A quoted operand gives the code of its first character,
    // and an open quote swallows the rest, so "A+1 is 65. Fractions are cut after six places, not
    // rounded. Naming a result base, even 10, drops the fraction, and -1/2 then gives a plain 0
    // without a sign.
    const Case cases[] = {
        {"100+20/MA", "120"},
        {"100+20/MA16", "78"},
        {"100+20/MAH", "78"},
        {"100+20/mah", "78"},
        {"100+20/MAHEX", "78"},
        {"100/MA 16", "64"},
        {"100/MA16  ", "64"},
        {"-5/MA", "-5"},
        {"5*-3/MA", "-3"},
        {"\"A/MA", "65"},
        {"'+/MA", "43"},
        {"\"A\"+1/MA", "66"},
        {"\"A+1/MA", "65"},
        {"'AB'*2/MA", "130"},
        {"FF,16/MA", "255"},
        {"ff,h+1/MA", "256"},
        {"0.8,16/MA", "0.5"},
        {"10.1,2/MA", "2.5"},
        {"0.1,3/MA", "0.333333"},
        {"3+ 4/MA", "7"},
        {"12&10/MA", "8"},
        {"12U3/MA", "15"},
        {"12u3/MA", "15"},
        {"12x10/MA", "6"},
        {"12X10/MA", "6"},
        {"2+3*4/MA", "20"},
        {"7/2/MA", "3.5"},
        {"6/2/MA", "3"},
        {"2/3/MA", "0.666666"},
        {"7/2/MA10", "3"},
        {"255/MA16", "FF"},
        {"10/MA2", "1010"},
        {"11,2/MA", "3"},
        {"0/MA2", "0"},
        {"-255/MA16", "-FF"},
        {"-7/2/MA16", "-3"},
        {"-1/2/MA16", "0"},
        {"-1/2/MA", "-0.5"},
        {"1.5*2/MA", "3"},
        {"0.1234567/MA", "0.123456"},
        {"5./MA", "5"},
        {".5/MA", "0.5"},
        {"5/0/MA", "0"},
        {"5+/MA", "5"},
        {"/MA", "0"},
        {"12+3/MA", "15"},
        {"*/MA", "0"},
        {"3.9&1/MA", "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(c.command), c.shown) << c.command;
    }
}

TEST(Evaluator, Messages) {
    struct Case {
        std::string_view command;
        std::string_view shown;
    };
    // A digit must fit its base, so 12,2 fails on the 2. Blanks may stand before an operand, as in
    // 3+ 4, but not after it. The message quotes the whole operand with its base, or, for a bad
    // result base, all the text after /MA in capitals: 12+3 in /MA12+3. An empty base after the
    // comma is refused as well.
    const Case cases[] = {
        {"12,2/MA", "X17-Invalid number - 12,2"},
        {"3 +4/MA", "X17-Invalid number - 3"},
        {"1 2/MA", "X17-Invalid number - 1 2"},
        {"1.2.3/MA", "X17-Invalid number - 1.2.3"},
        {"1A/MA", "X17-Invalid number - 1A"},
        {"./MA", "X17-Invalid number - ."},
        {"\"/MA", "X17-Invalid number - \""},
        {"1.1.1,2/MA", "X17-Invalid number - 1.1.1,2"},
        {",16/MA", "X17-Invalid number - ,16"},
        {"10/MA17", "X18-Base must range from 2 to 16 - 17"},
        {"1,1/MA", "X18-Base must range from 2 to 16 - 1,1"},
        {"F,17/MA", "X18-Base must range from 2 to 16 - F,17"},
        {"10/MA1", "X18-Base must range from 2 to 16 - 1"},
        {"10/MAx", "X18-Base must range from 2 to 16 - X"},
        {"10/MA1 6", "X18-Base must range from 2 to 16 - 1 6"},
        {"/MA12+3", "X18-Base must range from 2 to 16 - 12+3"},
        {"FF,/MA", "X18-Base must range from 2 to 16 - FF,"},
        {"FF,17/MA", "X18-Base must range from 2 to 16 - FF,17"},
        {"FF,16 +1/MA", "X18-Base must range from 2 to 16 - FF,16"},
        {"1X/MA99", "X18-Base must range from 2 to 16 - 99"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(c.command), c.shown) << c.command;
    }
}

// Every result within 10 integer digits is exact, on the limit too; one past
// it, in any operand or any step, shows "Overflow", never a wrong number.
TEST(Evaluator, TenDigitRangeIsExactAndOverflowIsSaid) {
    struct Case {
        std::string command;
        std::string shown;
    };
    // The largest value has ten nines before the point and six after it. 99999*99999 still fits in
    // ten digits, while 100000*100000 needs eleven. Dividing can overflow too: 9999999999/0.5
    // would be 19999999998. In hexadecimal 2540BE3FF is exactly 9999999999.
    const Case cases[] = {
        {"9999999999/MA", "9999999999"},
        {"9999999999.999999/MA", "9999999999.999999"},
        {"-9999999999.999999/MA", "-9999999999.999999"},
        {"9999999999+1/MA", "Overflow"},
        {"-9999999999-1/MA", "Overflow"},
        {"12345678901/MA", "Overflow"},
        {"99999*100000/MA", "9999900000"},
        {"100000*100000/MA", "Overflow"},
        {"99999999*99999999/MA", "Overflow"},
        {"99999*99999/MA", "9999800001"},
        {"9999999999/0.000001/MA", "Overflow"},
        {"9999999999/0.5/MA", "Overflow"},
        {"4999999999.5/0.5/MA", "9999999999"},
        {"123456789ABCDEF,16/MA16", "Overflow"},
        {"2540BE3FF,16/MA16", "2540BE3FF"},
        // An overflow in one step stays, whatever follows.
        {"100000*100000/100000/MA", "Overflow"},
        {"100000*100000*0/MA16", "Overflow"},
        {"100000*100000&1/MA", "Overflow"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.command), c.shown) << c.command;
}

// The results fit one rule: the operator combines the low 16 bits, and bits 16 to 23 come from the
// right operand. So 65536U0 loses its high bit and gives 0, while 0U65536 keeps it, and FF00FF X
// FF00FF clears the low half but leaves FF0000. Anything above 24 bits is dropped, as 16777216U1
// shows.
TEST(Evaluator, LogicalOperatorsOn24Bits) {
    EXPECT_EQ(shown("-1&255/MA"), "255");
    EXPECT_EQ(shown("-1U0/MA"), "65535");
    EXPECT_EQ(shown("65536U0/MA"), "0");
    EXPECT_EQ(shown("0U65536/MA"), "65536");
    EXPECT_EQ(shown("16777216U1/MA"), "1");
    EXPECT_EQ(shown("FF00FF,16XFF00FF,16/MA16"), "FF0000");
}

TEST(Evaluator, ConversionAndDecimalForms) {
    EXPECT_EQ(convert_to_base(0, 2), "0");
    EXPECT_EQ(convert_to_base(255, 16), "FF");
    EXPECT_EQ(convert_to_base(15, 16), "F");
    EXPECT_EQ(convert_to_base(16, 16), "10");
    EXPECT_EQ(convert_to_base(-10, 2), "-1010");
    // The smallest 64-bit value has no positive counterpart in its own type, so its digits cannot
    // be had by simply negating it.
    EXPECT_EQ(convert_to_base(std::numeric_limits<std::int64_t>::min(), 16), "-8000000000000000");
    // A base outside 2 to 16 gives an empty string here; there is no message at this level.
    EXPECT_EQ(convert_to_base(5, 1), "");
    EXPECT_EQ(convert_to_base(5, 17), "");

    // The whole part is 0 and cannot carry the sign, so the minus has to come from the value
    // itself.
    EXPECT_EQ(format_decimal(FixedPoint::from_millionths(-500000)), "-0.5");
    // The zeros between the point and the 1 must be kept, or a millionth would read as a tenth.
    EXPECT_EQ(format_decimal(FixedPoint::from_millionths(1)), "0.000001");
    EXPECT_EQ(format_decimal(FixedPoint{}), "0");
    EXPECT_TRUE(FixedPoint::from_integer(10000000000).overflowed());
    EXPECT_FALSE(FixedPoint::from_integer(9999999999).overflowed());
    // An address beyond the range falls outside every range a caller checks.
    EXPECT_GT(evaluate_value("100000*100000").value().integer_part(), 16777215);

    const auto address = evaluate_value("1000,16+10");
    ASSERT_TRUE(address.ok());
    // The base belongs to its own operand alone: 1000 in base 16 is 4096, and the 10 is decimal.
    EXPECT_EQ(address.value().integer_part(), 4106);
    EXPECT_EQ(evaluate("7/2", "").value(), "3.5");
    // The quotient 3.5 is cut to 3 before conversion, which is 11 in binary.
    EXPECT_EQ(evaluate("7/2", "2").value(), "11");
}

// Whatever bytes arrive, the evaluator answers with a result or one of its two messages.
TEST(Evaluator, AnyBytesGiveAResultOrMessage) {
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(4404);
    const std::string_view likely = "0123456789ABCDEFabcdefHhUuXx*/+-&.,\"' M";
    for (int round = 0; round < 20000; ++round) {
        // Lengths run from 0 to 59, which includes the empty command.
        std::string text(random() % 60, ' ');
        for (char& ch : text) {
            // About one character in five is an arbitrary byte, zero and non-ASCII ones included.
            // The others come from the evaluator's own alphabet, so that many texts get past the
            // first check and reach the arithmetic.
            ch = random() % 5 == 0 ? static_cast<char>(random() % 256)
                                   : likely[random() % likely.size()];
        }
        const auto result = evaluate_command(text);
        if (!result.ok()) {
            const MessageId id = result.error().id;
            EXPECT_TRUE(id == MessageId::invalid_number || id == MessageId::invalid_base) << text;
        } else {
            // Even an empty command or an overflow must leave something to show.
            EXPECT_FALSE(result.value().empty()) << text;
        }
    }
}

}  // namespace
}  // namespace tuvo
