// Writing and reading the help file's index and titles.
#include "tools/help_file.h"

#include <cstdio>

namespace tuvo {
namespace {

// Lays the help text out in 128-byte blocks behind an index of block numbers, and finds it again
// from that index. build_help_file numbers the blocks while it appends the topics, so index and
// body grow in step and are joined only at the end. A reader calls read_help_index first and hands
// the result to read_help_title, which turns a topic number into a byte offset. Failed reads and
// bad fields come back as empty values.
constexpr std::string_view kLineEnd = "\r\n";
constexpr char kEndOfTopic = '\x1A';

// Ctrl-Z counts too, so a title with no line end stops before the padding of its block.
bool ends_a_line(unsigned char c) {
    return c == '\r' || c == '\n' || c == static_cast<unsigned char>(kEndOfTopic);
}

}  // namespace

std::optional<std::string> build_help_file(const std::vector<HelpTopicText>& topics,
                                           std::string& error) {
    if (topics.size() != static_cast<std::size_t>(kHelpFileTopics)) {
        error = "the help file needs " + std::to_string(kHelpFileTopics) + " topics, not " +
                std::to_string(topics.size());
        return std::nullopt;
    }
    // The index takes 168 characters and a line end, 170 bytes, which round up to two blocks:
    // next_block starts at 2, byte 256.
    std::string index;
    std::string body;
    // The topics follow the index line, each from the start of a block.
    std::uint64_t next_block =
        (kHelpIndexWidth + kLineEnd.size() + kHelpBlockSize - 1) / kHelpBlockSize;
    for (std::size_t t = 0; t < topics.size(); ++t) {
        const HelpTopicText& topic = topics[t];
        if (topic.title.empty() || topic.title.size() > kHelpTitleWidth) {
            error = "topic " + std::to_string(t + 1) + ": a title of 1 to " +
                    std::to_string(kHelpTitleWidth) + " characters is needed";
            return std::nullopt;
        }
        // Only a topic's first block must fit the three digits; the last topic may run past block
        // 999.
        if (next_block > kHelpLargestBlock) {
            error = "topic " + std::to_string(t + 1) + " would begin beyond block " +
                    std::to_string(kHelpLargestBlock);
            return std::nullopt;
        }
        char field[8];
        std::snprintf(field, sizeof field, "%03u", static_cast<unsigned>(next_block));
        index += field;
        std::string text = topic.title + std::string(kLineEnd);
        for (const std::string& line : topic.lines)
            text += line + std::string(kLineEnd);
        text += kEndOfTopic;
        // The Ctrl-Z is added before rounding up, so a text that fills its blocks exactly still
        // has one: 128 bytes stay one block, 129 become two.
        text.resize((text.size() + kHelpBlockSize - 1) / kHelpBlockSize * kHelpBlockSize,
                    kEndOfTopic);
        next_block += text.size() / kHelpBlockSize;
        body += text;
    }
    std::string file = index + std::string(kLineEnd);
    // Blanks fill the index up to the 256 bytes next_block allowed for; another size would shift
    // the topics away from their numbers.
    file.resize((file.size() + kHelpBlockSize - 1) / kHelpBlockSize * kHelpBlockSize, ' ');
    return file + body;
}

std::optional<std::uint64_t> HelpIndex::offset(int topic) const {
    if (topic < 1 || topic > kHelpFileTopics) return std::nullopt;
    return offsets[static_cast<std::size_t>(topic - 1)];
}

HelpIndex read_help_index(ByteSource& file) {
    std::array<unsigned char, kHelpIndexWidth> line{};
    const std::size_t got = file.read_at(0, line).value_or(0);
    std::size_t length = 0;
    while (length < got && !ends_a_line(line[length]))
        ++length;
    HelpIndex index;
    for (std::size_t t = 0; t < index.offsets.size(); ++t) {
        const std::size_t start = t * kHelpIndexFieldWidth;
        // A field cut off by the end of the line, and those after it, stay without an offset.
        if (start + kHelpIndexFieldWidth > length) break;
        std::uint64_t block = 0;
        bool digits = true;
        for (std::size_t i = start; i < start + kHelpIndexFieldWidth; ++i) {
            if (line[i] < '0' || line[i] > '9') digits = false;
            // A character below '0' wraps around in the unsigned sum, but such a field is dropped
            // below.
            block = block * 10 + static_cast<std::uint64_t>(line[i] - '0');
        }
        if (digits) index.offsets[t] = block * kHelpBlockSize;
    }
    return index;
}

std::string read_help_title(ByteSource& file, const HelpIndex& index, int topic) {
    const std::optional<std::uint64_t> offset = index.offset(topic);
    if (!offset) return {};
    std::array<unsigned char, kHelpTitleWidth> line{};
    const std::size_t got = file.read_at(*offset, line).value_or(0);
    std::string title;
    for (std::size_t i = 0; i < got && !ends_a_line(line[i]); ++i)
        // Control codes would act on the screen; they show as blanks.
        title += line[i] < ' ' ? ' ' : static_cast<char>(line[i]);
    return title;
}

}  // namespace tuvo
