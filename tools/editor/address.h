// The addresses and byte counts typed in the editor: an expression of the
// calculator, worked out in decimal with the fraction dropped, that must lie
// from 0 to 16777215; in a count, "%" stands for the position of file 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "command/vocabulary/messages.h"

namespace tuvo {

inline constexpr std::int64_t kHighestAddress = 16777215;

// The value of a typed address or count; fails with X10 for a value out of range or
// a text holding "/MA", or with the calculator's X17 and X18. With `percent`, each "%"
// is first replaced by that number.
Result<std::uint64_t> evaluate_address(std::string_view typed,
                                       std::optional<std::uint64_t> percent = std::nullopt);

}  // namespace tuvo
