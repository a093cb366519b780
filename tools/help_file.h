// The help file TUVO.HLP: its layout, written by the build from the topic
// texts and read by the help viewer. Line 1 is the index, 56 fields of three
// decimal digits; field t is the block number b of topic t, which begins at
// byte 128 x b with its title line, followed by its text and a Ctrl-Z. The
// reader trusts nothing in the file: a field that is not a number, a block
// past the end or a missing Ctrl-Z gives an empty or shorter topic, never a
// crash or an endless read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/viewer/text_reader.h"

namespace tuvo {

inline constexpr int kHelpFileTopics = 56;
inline constexpr std::size_t kHelpBlockSize = 128;
inline constexpr std::size_t kHelpIndexFieldWidth = 3;
inline constexpr std::size_t kHelpIndexWidth = kHelpFileTopics * kHelpIndexFieldWidth;
inline constexpr std::size_t kHelpTitleWidth = 39;
inline constexpr std::uint64_t kHelpLargestBlock = 999;

// One topic as the build reads it: its title and its lines of text, in code page 437.
struct HelpTopicText {
    std::string title;
    std::vector<std::string> lines;
};

// The help file of topics 1 to 56 (given in that order), or nothing with the
// reason in error (a wrong count, a title too long, more text than 999 blocks hold).
std::optional<std::string> build_help_file(const std::vector<HelpTopicText>& topics,
                                           std::string& error);

// Where each topic begins, from the index line; nothing for a field that is
// not three digits.
struct HelpIndex {
    std::array<std::optional<std::uint64_t>, kHelpFileTopics> offsets{};

    // The offset of topic 1 to 56, if its field is a number.
    std::optional<std::uint64_t> offset(int topic) const;
};

// Reads the index line (its first 168 characters, up to its end).
HelpIndex read_help_index(ByteSource& file);

// The title of a topic: the first 39 characters of the line at its offset
// (blank when the topic has no valid field or lies past the end of the file).
std::string read_help_title(ByteSource& file, const HelpIndex& index, int topic);

}  // namespace tuvo
