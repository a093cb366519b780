// The environment: the PATH directories, the programs on it and the executable.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/environment.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/run_tuvo.h"

namespace tuvo::platform {
namespace {

namespace fs = std::filesystem;

TEST(Environment, PathDirectoriesProgramsAndTheExecutable) {
    // An empty element between two colons stands for the current directory and becomes ".". A PATH
    // that is empty as a whole gives no directory at all, not a single ".".
    EXPECT_EQ(path_directories("/usr/bin::/bin"),
              (std::vector<std::string>{"/usr/bin", ".", "/bin"}));
    EXPECT_TRUE(path_directories("").empty());
    // A directory that does not exist is passed over and the search goes on to the next.
    EXPECT_TRUE(find_program("sh", "/nonexistent:/bin:/usr/bin").has_value());
    EXPECT_FALSE(find_program("no-such-program-here", "/bin:/usr/bin").has_value());
    auto directory = executable_directory();
    ASSERT_TRUE(directory.has_value());
    EXPECT_TRUE(fs::exists(fs::path(*directory) / "tuvo_tests"));
    // The environment is shared by the whole process, so the variable is removed again below. Once
    // removed it reads as no value, which is not the same as an empty one.
    setenv("TUVO_TEST_VARIABLE", "value", 1);
    EXPECT_EQ(environment_variable("TUVO_TEST_VARIABLE"), "value");
    auto strings = environment_strings();
    EXPECT_NE(std::find(strings.begin(), strings.end(), "TUVO_TEST_VARIABLE=value"), strings.end());
    unsetenv("TUVO_TEST_VARIABLE");
    EXPECT_FALSE(environment_variable("TUVO_TEST_VARIABLE").has_value());
    EXPECT_EQ(fs::path(host_working_directory()), fs::current_path());
}

}  // namespace
}  // namespace tuvo::platform
