// Shared by the tests of the file commands: run one command line of the real
// program over temporary drives, and read what it showed line by line.
#pragma once

#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_tuvo.h"

namespace tuvo::test {

// Runs a command with drive C: on `c` (its current directory the root) and any further
// "L=DIR" drives; keys answer its questions.
inline RunResult run_command(const TempDir& c, const std::string& command,
                             const std::string& keys = "",
                             const std::vector<std::string>& more_drives = {}) {
    RunOptions options;
    options.args = {"--drive", "C=" + c.path().string()};
    for (const std::string& drive : more_drives) {
        options.args.push_back("--drive");
        options.args.push_back(drive);
    }
    options.args.push_back(command);
    options.keys = keys;
    options.cwd = c.path();
    return run_tuvo(options);
}

// The lines the program showed, trailing empty lines left out.
inline std::vector<std::string> shown_lines(const RunResult& result) {
    std::vector<std::string> lines;
    std::istringstream in(result.out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// Whether the program showed exactly this line.
inline bool showed(const RunResult& result, const std::string& line) {
    for (const std::string& shown : shown_lines(result)) {
        if (shown == line) return true;
    }
    return false;
}

// The names in a directory (no "." and ".."), sorted.
inline std::vector<std::string> names_in(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline struct stat stat_of(const std::filesystem::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

}  // namespace tuvo::test
