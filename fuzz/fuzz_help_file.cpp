// Feeds arbitrary bytes to the help file reader as TUVO.HLP: the index, the
// 56 titles and every topic read line by line to its end, as the help viewer
// reads them. Nothing may crash, and no topic may read more lines than the
// file has bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "command/viewer/memory_source.h"
#include "tools/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tuvo::MemorySource file(bytes);
    const tuvo::HelpIndex index = tuvo::read_help_index(file);
    std::array<unsigned char, 256> buffer{};
    std::string line;
    for (int topic = 0; topic <= tuvo::kHelpFileTopics + 1; ++topic) {
        const std::string title = tuvo::read_help_title(file, index, topic);
        if (title.size() > tuvo::kHelpTitleWidth) std::abort();
        tuvo::TextReader reader(file, buffer, index.offset(topic).value_or(file.size()));
        std::size_t lines = 0;
        while (reader.next_line(line)) {
            if (++lines > size) std::abort();
        }
    }
    return 0;
}
