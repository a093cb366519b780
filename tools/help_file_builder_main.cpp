// The build step that makes TUVO.HLP: it reads one text file a topic from the
// help source folder (NN-name.txt, NN the topic number 01 to 56; the first
// line is the title, the rest the text, in UTF-8), turns it into code page
// 437, computes the block index and writes the help file whole or not at all.
//
//   tuvo_help_builder SOURCE_DIRECTORY OUTPUT_FILE
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tools/help_file.h"

namespace {

namespace fs = std::filesystem;
using tuvo::HelpTopicText;

// The widest line the help viewer shows without shifting the view.
constexpr std::size_t kLineWidth = 79;

bool fail(const std::string& message) {
    std::cerr << "tuvo_help_builder: " << message << '\n';
    return false;
}

// One line of UTF-8 in code page 437.
bool to_cp437(const std::string& utf8, std::string& out, const std::string& where) {
    out.clear();
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::optional<char32_t> ch = tuvo::cp437::next_utf8(utf8, pos);
        if (!ch) return fail(where + ": not UTF-8");
        const std::optional<std::uint8_t> byte =
            *ch < 0x80 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*ch))
                       : tuvo::cp437::from_unicode(*ch);
        if (!byte || *byte < ' ') return fail(where + ": a character code page 437 cannot show");
        out += static_cast<char>(*byte);
    }
    if (out.size() > kLineWidth)
        return fail(where + ": longer than " + std::to_string(kLineWidth) + " columns");
    return true;
}

bool read_topic(const fs::path& path, HelpTopicText& topic) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(path.string() + ": cannot be read");
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string text;
        if (!to_cp437(line, text, path.string() + ":" + std::to_string(number))) return false;
        if (number == 1)
            topic.title = text;
        else
            topic.lines.push_back(text);
    }
    while (!topic.lines.empty() && topic.lines.back().empty())
        topic.lines.pop_back();
    return true;
}

bool read_topics(const fs::path& directory, std::vector<HelpTopicText>& topics) {
    std::map<int, fs::path> sources;
    std::error_code failed;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, failed)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".txt") continue;
        if (name.size() < 4 || !std::isdigit(static_cast<unsigned char>(name[0])) ||
            !std::isdigit(static_cast<unsigned char>(name[1])) || name[2] != '-')
            return fail(name + ": a topic file is named NN-name.txt");
        const int number = (name[0] - '0') * 10 + (name[1] - '0');
        if (number < 1 || number > tuvo::kHelpFileTopics)
            return fail(name + ": no such topic number");
        if (!sources.emplace(number, entry.path()).second)
            return fail(name + ": a second file for topic " + std::to_string(number));
    }
    if (failed) return fail(directory.string() + ": " + failed.message());
    for (int number = 1; number <= tuvo::kHelpFileTopics; ++number) {
        const auto found = sources.find(number);
        if (found == sources.end()) return fail("no file for topic " + std::to_string(number));
        HelpTopicText topic;
        if (!read_topic(found->second, topic)) return false;
        topics.push_back(std::move(topic));
    }
    return true;
}

// Writes under a temporary name and renames, so that a failed build leaves no half file.
bool write_whole(const fs::path& output, const std::string& content) {
    const fs::path temporary = output.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out.flush()) return fail(temporary.string() + ": cannot be written");
    }
    std::error_code failed;
    fs::rename(temporary, output, failed);
    if (failed) return fail(output.string() + ": " + failed.message());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tuvo_help_builder SOURCE_DIRECTORY OUTPUT_FILE\n";
        return 2;
    }
    std::vector<HelpTopicText> topics;
    if (!read_topics(argv[1], topics)) return 1;
    std::string error;
    const std::optional<std::string> file = tuvo::build_help_file(topics, error);
    if (!file) {
        fail(error);
        return 1;
    }
    return write_whole(argv[2], *file) ? 0 : 1;
}
