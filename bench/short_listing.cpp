// One listing command run in a process of its own over a directory: the
// program state with the headless screen, drive C: mapped to the directory,
// and the command run as the main loop runs it. Timed beside find by
// bench/listing.bench.sh.
//
//   bench_short_listing DIR 'MATCH*.XYZ /SD'
#include <cstdio>
#include <memory>
#include <string>

#include "command/commands.h"
#include "command/program_state.h"
#include "platform/drives.h"
#include "screen/backend.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_short_listing DIR COMMAND\n");
        return 2;
    }
    std::string error;
    const auto mapping = tuvo::platform::parse_drive_mapping(std::string("C=") + argv[1], error);
    if (!mapping) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    tuvo::ProgramState state(
        tuvo::make_headless_backend(false), 25,
        tuvo::platform::Drives(std::vector<tuvo::platform::DriveMapping>{*mapping}, argv[1]),
        tuvo::ProgramOptions{});
    state.loop.saved_drive = state.drives.current_drive();
    try {
        tuvo::run_tuvo_command(state, argv[2]);
    } catch (const tuvo::ScriptEnded&) {
    }
    std::fputs(state.screen.dump_text().c_str(), stdout);
    return 0;
}
