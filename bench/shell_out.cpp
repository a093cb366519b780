// Measures the shell-out engine: runs one shell command inside a screen that a
// do-nothing backend shows, as the headless program does, and prints the
// seconds it took from start to the last row shown.
//
//   bench_shell_out 'cat big.txt' [ROWS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "command/shell/shell_out.h"

extern char** environ;

namespace {

class SilentBackend final : public tuvo::Backend {
  public:
    void flush(const tuvo::Screen&) override { ++flushes; }
    std::optional<tuvo::Key> read_key(int) override { return std::nullopt; }
    bool interactive() const override { return false; }
    int max_rows() const override { return tuvo::Screen::kMaxRows; }
    void finish(const tuvo::Screen&) override {}

    long flushes = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s COMMAND [ROWS]\n", argv[0]);
        return 2;
    }
    int rows = argc > 2 ? std::atoi(argv[2]) : 25;
    tuvo::Screen screen(rows == 43 ? 43 : 25);
    SilentBackend backend;
    tuvo::Keyboard keyboard(backend, screen);

    tuvo::ShellRequest request;
    request.command = argv[1];
    request.host_directory = ".";
    for (char** entry = environ; *entry != nullptr; ++entry)
        request.environment.emplace_back(*entry);
    request.environment.emplace_back("COMSPEC=/bin/sh");

    auto began = std::chrono::steady_clock::now();
    tuvo::ShellOutcome outcome = tuvo::run_shell_out(screen, keyboard, backend, request);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
    if (!outcome.started) {
        std::fprintf(stderr, "could not start: %s\n", outcome.error.c_str());
        return 1;
    }
    std::printf("%.3f seconds, %ld screens shown, %zu rows scrolled off\n", took.count(),
                backend.flushes, screen.scrolled_off().size());
    return 0;
}
