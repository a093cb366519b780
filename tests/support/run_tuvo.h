// Runs the real tuvo binary through its test interface and collects what it
// printed, its screen dump and its exit code. Also makes temporary directory
// trees for the whole-program tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo::test {

struct RunResult {
    int exit_code = -1;
    std::string out;    // standard output
    std::string err;    // standard error
    std::string dump;   // the --dump text (rows of the last screen)
    std::string attrs;  // the --dump-attrs text
    // The dump as rows (trailing empty rows kept out).
    std::vector<std::string> rows() const;
    // Row number of the dump, counted from 1; empty beyond the last row.
    std::string row(std::size_t number) const;
};

struct RunOptions {
    std::vector<std::string> args;  // options and command tail after the program name
    std::string keys;               // --keys script, unless empty
    std::vector<std::string> env;   // NAME=VALUE added to a clean environment (or replacing)
    std::filesystem::path cwd;      // working directory (default: the current one)
    bool headless = true;
    bool dump = true;
    bool dump_attrs = false;
    std::string program;  // default: the tuvo binary of this build
    int timeout_seconds = 60;
    std::uint64_t file_size_limit = 0;  // the program's RLIMIT_FSIZE in bytes (0: inherited)
};

RunResult run_tuvo(const RunOptions& options);

// Fails the running test when CTest runs it under a label (TUVO_TEST_KIND) not
// among the kinds given: a test that runs a program belongs to the program or
// tmux suites of tests/CMakeLists.txt, one that starts tmux to the tmux suites.
void expect_test_kind(std::initializer_list<std::string_view> kinds);

// A fresh temporary directory, removed with its contents on destruction.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes a file (creating directories), returns its path.
    std::filesystem::path write(const std::string& relative, const std::string& content) const;
    std::string read(const std::string& relative) const;

  private:
    std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& path);

// The options of a run with drive C: on the directory, which is also the working directory.
RunOptions drive_c_options(const TempDir& c);

// The program over drive C: with a command tail and a key script; `more` are further options.
RunResult run_tail_on_c(const TempDir& c, const std::string& tail, const std::string& keys,
                        const std::vector<std::string>& more = {});

}  // namespace tuvo::test
