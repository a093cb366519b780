// One listing command run in a process of its own over a directory: the
// program state with the headless screen, drive C: mapped to the directory,
// and the command run as the main loop runs it. Timed beside find by
// bench/listing.bench.sh.
//
//   bench_short_listing DIR 'MATCH*.XYZ /SD'
#include <cstdio>
#include <memory>
#include <string>

#include "bench/headless_state.h"
#include "command/commands.h"
#include "command/vocabulary/program_state.h"
#include "platform/drives.h"
#include "screen/backend.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_short_listing DIR COMMAND\n");
        return 2;
    }
    const auto owned = tuvo::bench::headless_state_on(argv[1]);
    if (!owned) return 2;
    tuvo::ProgramState& state = *owned;
    try {
        tuvo::run_tuvo_command(state, argv[2]);
    } catch (const tuvo::ScriptEnded&) {
    }
    std::fputs(state.screen.dump_text().c_str(), stdout);
    return 0;
}
