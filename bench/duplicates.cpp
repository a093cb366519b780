// /DD in a process of its own over a directory tree: the program state with the
// headless screen and drive C: mapped to the tree's directory, /TD to find the
// tree (its screen left with Esc), then /DD up to its screen. With "dd-only" the
// tree is found first and /DD alone is timed, the best of several runs, printed
// in milliseconds. Timed beside find | sort | uniq -d by bench/duplicates.bench.sh.
//
//   bench_duplicates DIR            /TD and /DD, the screen of /DD printed
//   bench_duplicates DIR dd-only    the time of /DD alone
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/headless_state.h"
#include "command/commands.h"
#include "command/vocabulary/program_state.h"
#include "platform/drives.h"
#include "screen/backend.h"

namespace {

void run(tuvo::ProgramState& state, const char* command, std::string_view keys) {
    std::vector<tuvo::ScriptKey> script;
    std::string error;
    tuvo::parse_key_script(keys, script, error);
    state.keyboard.set_script(std::move(script));
    try {
        tuvo::run_tuvo_command(state, command);
    } catch (const tuvo::ScriptEnded&) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: bench_duplicates DIR [dd-only]\n");
        return 2;
    }
    const auto owned = tuvo::bench::headless_state_on(argv[1]);
    if (!owned) return 2;
    tuvo::ProgramState& state = *owned;
    run(state, "\\/TD", "{Esc}");
    if (argc == 3 && std::strcmp(argv[2], "dd-only") == 0) {
        double best = 1e9;
        for (int i = 0; i < 10; ++i) {
            const auto start = std::chrono::steady_clock::now();
            run(state, "*.*/DD", "");
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            best = std::min(best, took.count());
        }
        std::printf("%.2f\n", best);
        return 0;
    }
    run(state, "*.*/DD", "");
    std::fputs(state.screen.dump_text().c_str(), stdout);
    return 0;
}
