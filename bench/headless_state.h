// The program state the in-process benchmarks run commands in: the headless
// screen and drive C: mapped to the directory under test.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "command/vocabulary/program_state.h"
#include "platform/drives.h"
#include "screen/backend.h"

namespace tuvo::bench {

// A state with drive C: on directory, or null after a message on standard error.
inline std::unique_ptr<ProgramState> headless_state_on(const char* directory) {
    std::string error;
    const auto mapping = platform::parse_drive_mapping(std::string("C=") + directory, error);
    if (!mapping) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return nullptr;
    }
    auto state = std::make_unique<ProgramState>(
        make_headless_backend(false), 25,
        platform::Drives(std::vector<platform::DriveMapping>{*mapping}, directory),
        ProgramOptions{});
    state->loop.saved_drive = state->drives.current_drive();
    return state;
}

}  // namespace tuvo::bench
