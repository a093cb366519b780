// Host names with accents through the real program: a name whose capitals code
// page 437 holds is listed and found under its 8.3 name, and the files and
// directories TUVO creates keep their accents on the host, in UTF-8.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_tuvo.h"

namespace tuvo::test {
namespace {

RunResult one_shot(const TempDir& dir, const std::string& command) {
    return run_tuvo({.args = {"--drive", "C=" + dir.path().string(), command},
                     .cwd = dir.path(),
                     .dump = false});
}

TEST(AccentedHostNames, ListedFoundAndCopiedUnderTheirOwnNames) {
    TempDir dir;
    dir.write("café.txt", "inside\n");
    dir.write("Ärger.txt", "a\n");
    dir.write("straße.txt", "s\n");

    const RunResult listing = one_shot(dir, "*.* /SD");
    EXPECT_EQ(listing.exit_code, 0) << listing.err;
    EXPECT_NE(listing.out.find("CAFÉ    .TXT"), std::string::npos) << listing.out;
    EXPECT_NE(listing.out.find("ÄRGER   .TXT"), std::string::npos) << listing.out;
    EXPECT_NE(listing.out.find("STRAE~"), std::string::npos) << listing.out;  // ß: an alias

    // Found by the name as typed, in either case.
    for (const char* typed : {"CAFÉ.TXT /SD", "café.txt /SD"}) {
        const RunResult found = one_shot(dir, typed);
        EXPECT_EQ(found.exit_code, 0) << typed << "\n" << found.out;
        EXPECT_NE(found.out.find("    1 files          7 bytes"), std::string::npos)
            << typed << "\n"
            << found.out;
    }

    // A copy to a new name: the accents stay, in small letters like the source's.
    const RunResult copy = one_shot(dir, "neuÉ.txt=CAFÉ.TXT");
    EXPECT_EQ(copy.exit_code, 0) << copy.out;
    EXPECT_EQ(read_file(dir.path() / "neué.txt"), "inside\n");
    const RunResult made = one_shot(dir, "über/MD");
    EXPECT_EQ(made.exit_code, 0) << made.out;
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "ÜBER")) << made.out;
}

}  // namespace
}  // namespace tuvo::test
