// The help file's layout: what the build writes reads back topic by topic, the
// build refuses what the layout cannot hold, and a damaged file (fields that
// are not numbers, blocks past the end, a cut index, no Ctrl-Z) reads as
// empty or short topics. Also the shipped TUVO.HLP: 56 topics whose numbers
// are those the menus, options and forms carry.
#include "tools/help_file.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "command/viewer/memory_source.h"
#include "command/vocabulary/command_table.h"
#include "tests/support/run_tuvo.h"

namespace tuvo {
namespace {

std::vector<HelpTopicText> numbered_topics(std::size_t count) {
    std::vector<HelpTopicText> topics;
    for (std::size_t t = 1; t <= count; ++t)
        topics.push_back({"Topic " + std::to_string(t), {"text of " + std::to_string(t)}});
    return topics;
}

// The lines of a topic as the viewer reads them: from its offset to its Ctrl-Z.
std::vector<std::string> topic_lines(ByteSource& file, const HelpIndex& index, int topic) {
    std::array<unsigned char, 256> buffer{};
    TextReader reader(file, buffer, index.offset(topic).value_or(file.size()));
    std::vector<std::string> lines;
    std::string line;
    while (reader.next_line(line))
        lines.push_back(line);
    return lines;
}

TEST(HelpFile, EveryTopicReadsBackFromItsBlock) {
    std::vector<HelpTopicText> topics = numbered_topics(kHelpFileTopics);
    // A topic longer than a block pushes the next one further out.
    topics[1].lines.assign(20, std::string(70, 'x'));
    std::string error;
    const std::optional<std::string> built = build_help_file(topics, error);
    ASSERT_TRUE(built) << error;
    EXPECT_EQ(built->substr(kHelpIndexWidth, 2), "\r\n");
    MemorySource file(*built);
    const HelpIndex index = read_help_index(file);
    for (int t = 1; t <= kHelpFileTopics; ++t) {
        ASSERT_TRUE(index.offset(t)) << t;
        EXPECT_EQ(*index.offset(t) % kHelpBlockSize, 0u);
        EXPECT_EQ(read_help_title(file, index, t), "Topic " + std::to_string(t));
        const std::vector<std::string> lines = topic_lines(file, index, t);
        ASSERT_EQ(lines.size(), topics[t - 1].lines.size() + 1) << t;
        EXPECT_EQ(lines.back(), topics[t - 1].lines.back());
    }
}

TEST(HelpFile, BuildRefusesWhatTheLayoutCannotHold) {
    std::string error;
    EXPECT_FALSE(build_help_file(numbered_topics(55), error));
    std::vector<HelpTopicText> topics = numbered_topics(kHelpFileTopics);
    topics[4].title = std::string(kHelpTitleWidth + 1, 'T');
    EXPECT_FALSE(build_help_file(topics, error));
    EXPECT_NE(error.find("topic 5"), std::string::npos) << error;
    topics = numbered_topics(kHelpFileTopics);
    // Three-digit block numbers reach 999 blocks of 128 bytes.
    topics[10].lines.assign(1700, std::string(75, 'y'));
    EXPECT_FALSE(build_help_file(topics, error));
    EXPECT_NE(error.find("beyond block 999"), std::string::npos) << error;
}

TEST(HelpFile, DamagedIndexGivesEmptyTopicsAndNeverReadsOutsideTheFile) {
    struct Case {
        const char* what;
        std::string file;
        int topic;
        bool has_offset;
        std::string title;
    };
    const std::string good_topic = std::string(128 - 6, ' ') + "Title\r\nline\r\n\x1A";
    const std::vector<Case> cases = {
        {"a field with a letter", "0A1" + std::string(165, '0') + "\r\n", 1, false, ""},
        {"a field with a blank", "001 01" + std::string(162, '1') + "\r\n", 2, false, ""},
        {"a block past the end", std::string(168, '9') + "\r\n", 56, true, ""},
        {"an index cut short", "001002\r\n" + good_topic, 3, false, ""},
        {"an index ended by Ctrl-Z", "001\x1A" + std::string(200, '0'), 2, false, ""},
        {"an empty file", "", 1, false, ""},
        {"a title with control codes", "002\r\n" + std::string(251, ' ') + "A\aB\tC\r\n", 1, true,
         "A B C"},
    };
    for (const Case& c : cases) {
        MemorySource file(c.file);
        const HelpIndex index = read_help_index(file);
        EXPECT_EQ(index.offset(c.topic).has_value(), c.has_offset) << c.what;
        EXPECT_EQ(read_help_title(file, index, c.topic), c.title) << c.what;
        // Reading the topic ends, whatever the index said.
        EXPECT_LE(topic_lines(file, index, c.topic).size(), c.file.size()) << c.what;
    }
    MemorySource empty("");
    EXPECT_FALSE(read_help_index(empty).offset(0));
    EXPECT_FALSE(read_help_index(empty).offset(57));
}

TEST(HelpFile, ATopicWithoutCtrlZRunsOnIntoTheNext) {
    std::string file = "001002\r\n";
    file.resize(128, ' ');
    file += "First\r\n";
    file.resize(254, ' ');
    file += "\r\n";
    file += "Second\r\n";
    MemorySource source(file);
    const HelpIndex index = read_help_index(source);
    const std::vector<std::string> lines = topic_lines(source, index, 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Second");
}

// The help file the build put beside the program.
class ShippedHelpFile : public ::testing::Test {
  protected:
    void SetUp() override {
        text_ = test::read_file(std::filesystem::path(TUVO_BINARY).parent_path() / "TUVO.HLP");
        ASSERT_FALSE(text_.empty());
    }
    std::string title(int topic) {
        MemorySource file(text_);
        return read_help_title(file, read_help_index(file), topic);
    }
    std::string text_;
};

TEST_F(ShippedHelpFile, HasFiftySixTopicsEachEndedByCtrlZ) {
    MemorySource file(text_);
    const HelpIndex index = read_help_index(file);
    for (int t = 1; t <= kHelpFileTopics; ++t) {
        ASSERT_TRUE(index.offset(t)) << t;
        EXPECT_FALSE(title(t).empty()) << t;
        const std::size_t end = text_.find('\x1A', *index.offset(t));
        ASSERT_NE(end, std::string::npos) << t;
        if (t < kHelpFileTopics) {
            EXPECT_LT(end, *index.offset(t + 1)) << t;
        }
        EXPECT_GT(topic_lines(file, index, t).size(), 2u) << t;
    }
}

TEST_F(ShippedHelpFile, TopicNumbersAreThoseOfTheMenusAndOptions) {
    EXPECT_NE(title(1).find("program info"), std::string::npos) << title(1);
    EXPECT_EQ(title(8), "Copy files");
    EXPECT_EQ(title(9), "Display and Print");
    // The menu entries of the typed commands carry topic = command number + 6.
    for (const CommandRow& row : command_table()) {
        if (row.id < kFirstTypedCommand || row.id == CommandId::help) continue;
        const int topic = static_cast<int>(row.id) + 6;
        EXPECT_NE(title(topic).find("(" + std::string(row.name) + ")"), std::string::npos)
            << topic << " " << title(topic);
    }
    // The options carry topic = 36 + their position: "Set page length" is 50.
    for (const SwitchSpec& option : switch_table()) {
        const std::string expected =
            std::string(option.option_text) + " (" + std::string(option.name) + ")";
        EXPECT_EQ(title(36 + option.number), expected);
    }
    EXPECT_EQ(title(50), "Set page length (/PL)");
}

}  // namespace
}  // namespace tuvo
