// Shared by the tests of the directory commands and of /UT: a small directory
// tree to run over, and the prompt, showing the current directory, that the
// keys are typed at.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_tuvo.h"

namespace tuvo::test {

// Runs the prompt with drive C: on `c` (current directory `cwd`, default its root) and
// any further "L=DIR" drives; keys are typed at the prompt.
inline RunResult run_keys(const TempDir& c, const std::string& keys,
                          const std::vector<std::string>& more_drives = {},
                          const std::filesystem::path& cwd = {}) {
    RunOptions options;
    options.args = {"--drive", "C=" + c.path().string()};
    for (const std::string& drive : more_drives) {
        options.args.push_back("--drive");
        options.args.push_back(drive);
    }
    options.keys = keys;
    options.cwd = cwd.empty() ? c.path() : cwd;
    options.env = {"PROMPT=$P$G"};
    return run_tuvo(options);
}

// The root holds three files (6 bytes) and \A and \B; \A holds three files (15 bytes) and
// \A\A1; \B holds one file of 100 bytes.
inline void make_tree(const TempDir& c) {
    c.write("one.txt", "1");
    c.write("two.txt", "22");
    c.write("three.txt", "333");
    c.write("a/x.txt", "xxxx");
    c.write("a/y.txt", "yyyyy");
    c.write("a/z.txt", "zzzzzz");
    std::filesystem::create_directory(c.path() / "a" / "a1");
    c.write("b/big.dat", std::string(100, 'b'));
}

}  // namespace tuvo::test
