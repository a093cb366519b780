// Shared by the tests of the file commands: run one command line of the real
// program over temporary drives, read what it showed line by line, and mount a
// small file system to fill up.
#pragma once

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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

// Whether the lines shown hold these lines in this order (others may come between).
inline bool showed_in_order(const RunResult& result, const std::vector<std::string>& expected) {
    std::size_t next = 0;
    for (const std::string& line : shown_lines(result))
        if (next < expected.size() && line == expected[next]) ++next;
    return next == expected.size();
}

// How often a part occurs in a text.
inline std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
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

// A tmpfs of 1 MiB mounted on a directory for the length of a test.
class SmallDisk {
  public:
    explicit SmallDisk(const std::filesystem::path& where) : where_(where) {
        std::filesystem::create_directories(where);
        mounted_ = ::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=1m") == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }

    // Fills the disk up to `left` free bytes.
    void fill_leaving(std::uint64_t left) const {
        struct statvfs vfs {};
        ASSERT_EQ(::statvfs(where_.c_str(), &vfs), 0);
        const std::uint64_t free = vfs.f_bavail * vfs.f_frsize;
        ASSERT_GE(free, left);
        std::ofstream filler(where_ / "FILLER");
        filler << std::string(free - left, 'f');
    }

  private:
    std::filesystem::path where_;
    bool mounted_ = false;
};

}  // namespace tuvo::test
