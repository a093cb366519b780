// Golden captures: reads and rewrites the files under tests/golden/ of the source tree.
#include "tests/support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace tuvo::test {

// Compares a screen dump byte for byte with its stored file, or overwrites that file when
// TUVO_UPDATE_GOLDEN is exactly "1"; a rewriting run compares nothing.
void expect_screen_matches_golden(const std::string& text, const std::string& name) {
    const std::filesystem::path path =
        std::filesystem::path(TUVO_SOURCE_DIR) / "tests" / "golden" / (name + ".txt");
    const char* update = std::getenv("TUVO_UPDATE_GOLDEN");
    // Any other value, even an empty one, still compares.
    if (update != nullptr && std::string_view(update) == "1") {
        // Binary mode here and on reading keeps line ends as they are.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        EXPECT_TRUE(out.good()) << "cannot write " << path;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.is_open()) << "no golden file " << path
                              << " (run with TUVO_UPDATE_GOLDEN=1 to create it)";
    std::ostringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(text, expected.str()) << "screen differs from " << path;
}

}  // namespace tuvo::test
