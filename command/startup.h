// The life of the tuvo program: start-up (probes, tables, the prompt form,
// one-shot or interactive start, the banner, STD.TVC), the main loop, and the
// end of the program (the screen dumps of the test interface, the terminal put
// back). Exit code 0 in every case the user can cause.
#pragma once

#include "command/vocabulary/options.h"

namespace tuvo {

// Runs TUVO with the given options; returns the exit code.
int run_program(const ProgramOptions& given);

}  // namespace tuvo
