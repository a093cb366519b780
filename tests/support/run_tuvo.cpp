// The whole-program test harness: fork, exec the real binary with a clean
// environment, collect its output through pipes and its dump through files.
#include "tests/support/run_tuvo.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace tuvo::test {
namespace fs = std::filesystem;

// Rows count from 1. Row 0, or a number past the last row that rows() keeps, gives an empty
// string, so a dropped blank row at the bottom reads as blank instead of failing.
std::string RunResult::row(std::size_t number) const {
    const std::vector<std::string> all = rows();
    return number >= 1 && number <= all.size() ? all[number - 1] : std::string();
}

std::vector<std::string> RunResult::rows() const {
    std::vector<std::string> rows;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line))
        rows.push_back(line);
    // Only empty rows at the end go, so the count depends on what the dump holds. Blank rows
    // between others stay, and a last row of spaces is not empty and stays too.
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    return rows;
}

// A file that cannot be opened gives an empty string, not an error, so a run that never wrote its
// dump shows up as an empty one.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TempDir::TempDir() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("tuvo-test-" + std::to_string(rd()));
        std::error_code ec;
        // create_directory returns false for a directory that already exists, so a name in use
        // leads to another number. True means this object made the directory, which matters
        // because the destructor deletes everything in it.
        if (fs::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir() {
    std::error_code ec;
    // Files made read-only by a test must still go.
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // The bits are added before the iterator steps on, so a directory that was closed to its
        // owner can be entered next. Errors go to ec, since a destructor must not throw.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
}

// Creates the parent directories, replaces an existing file, and writes the bytes as given, so CR
// LF and control characters reach the program unchanged.
fs::path TempDir::write(const std::string& relative, const std::string& content) const {
    fs::path p = path_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
    return p;
}

std::string TempDir::read(const std::string& relative) const {
    return read_file(path_ / relative);
}

namespace {

// Does one read, after poll has reported the pipe. End of file or a real error clears open; an
// interrupted or empty read leaves it set, and the caller's loop polls again.
void drain(int fd, std::string& into, bool& open) {
    char buf[65536];
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
        into.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        open = false;
    }
}

}  // namespace

void expect_test_kind(std::initializer_list<std::string_view> kinds) {
    const char* label = std::getenv("TUVO_TEST_KIND");
    if (label == nullptr) return;
    for (std::string_view kind : kinds) {
        if (kind == label) return;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    ADD_FAILURE() << (test != nullptr ? test->test_suite_name() : "this test")
                  << " runs under the label " << label
                  << ": list its suite with its kind in tests/CMakeLists.txt";
}

// Blocks until the program ends or its time is up. The dumps go into scratch, so they must be read
// into the result before it goes out of scope.
RunResult run_tuvo(const RunOptions& options) {
    expect_test_kind({"program", "tmux"});
    TempDir scratch;
    fs::path dump_path = scratch.path() / "dump.txt";
    fs::path attrs_path = scratch.path() / "attrs.txt";
    std::vector<std::string> argv_s;
    argv_s.push_back(options.program.empty() ? std::string(TUVO_BINARY) : options.program);
    if (options.headless) argv_s.push_back("--headless");
    if (options.dump) {
        argv_s.push_back("--dump");
        argv_s.push_back(dump_path.string());
    }
    if (options.dump_attrs) {
        argv_s.push_back("--dump-attrs");
        argv_s.push_back(attrs_path.string());
    }
    if (!options.keys.empty()) {
        argv_s.push_back("--keys");
        argv_s.push_back(options.keys);
    }
    for (const auto& a : options.args)
        argv_s.push_back(a);

    std::vector<std::string> env_s = {"PATH=/usr/bin:/bin", "HOME=" + scratch.path().string(),
                                      "TERM=xterm"};
    for (const auto& e : options.env) {
        // A variable given here replaces the clean environment's own (PATH, HOME).
        const std::string name = e.substr(0, e.find('=') + 1);
        std::erase_if(env_s, [&](const std::string& known) { return known.rfind(name, 0) == 0; });
        env_s.push_back(e);
    }

    int out_pipe[2], err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("pipe");
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        int devnull = open("/dev/null", O_RDONLY);
        dup2(devnull, 0);
        close(out_pipe[0]);
        close(err_pipe[0]);
        // Changing directory after the fork leaves the test process where it was. A relative
        // program path is therefore looked up from the new directory. _exit skips the exit
        // handlers and stdio buffers copied from the parent.
        if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
        if (options.file_size_limit != 0) {
            const rlimit limit{options.file_size_limit, options.file_size_limit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        }
        std::vector<char*> argv, envp;
        for (auto& a : argv_s)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env_s)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // While the parent held a write end, the reads would never see end of file and the loop would
    // run to its deadline.
    close(out_pipe[1]);
    close(err_pipe[1]);
    RunResult result;
    bool out_open = true, err_open = true;
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
    bool killed = false;
    // Both pipes are read together, because a child blocked on one full pipe would never finish
    // the other.
    while (out_open || err_open) {
        pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
        // The time left is worked out anew on each pass, so steady output cannot stretch the
        // limit.
        int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      deadline - std::chrono::steady_clock::now())
                                      .count());
        if (ms <= 0) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        if (poll(fds, 2, ms) < 0 && errno != EINTR) break;
        // A closed pipe may report POLLHUP without POLLIN; drain must still run to read the end of
        // file and clear the flag.
        if (out_open && (fds[0].revents & (POLLIN | POLLHUP)))
            drain(out_pipe[0], result.out, out_open);
        if (err_open && (fds[1].revents & (POLLIN | POLLHUP)))
            drain(err_pipe[0], result.err, err_open);
    }
    close(out_pipe[0]);
    close(err_pipe[0]);
    int status = 0;
    // The pipes can close before the process has ended, so the dumps are read only after this
    // wait.
    waitpid(pid, &status, 0);
    if (killed) {
        result.exit_code = -2;
        result.err += "\n[killed: timed out]";
    } else if (WIFEXITED(status)) {
        result.exit_code = WEXITSTATUS(status);
    } else {
        // A signal becomes 128 plus its number, as in a shell: SIGSEGV, 11, gives 139. A timeout
        // is tested first, or its SIGKILL would show as 137.
        result.exit_code = 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }
    if (options.dump) result.dump = read_file(dump_path);
    if (options.dump_attrs) result.attrs = read_file(attrs_path);
    return result;
}

RunOptions drive_c_options(const TempDir& c) {
    RunOptions options;
    options.args = {"--drive", "C=" + c.path().string()};
    options.cwd = c.path();
    return options;
}

// The tail goes last, after the drive option and whatever is in more.
RunResult run_tail_on_c(const TempDir& c, const std::string& tail, const std::string& keys,
                        const std::vector<std::string>& more) {
    RunOptions options = drive_c_options(c);
    options.args.insert(options.args.end(), more.begin(), more.end());
    options.args.push_back(tail);
    options.keys = keys;
    return run_tuvo(options);
}

}  // namespace tuvo::test
