// The entry of the tuvo program: reads the options of the test interface and
// hands them to the program's start-up.
#include <iostream>
#include <string>
#include <vector>

#include "command/options.h"
#include "command/startup.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    tuvo::ProgramOptions options;
    std::string error;
    if (!tuvo::parse_program_options(args, options, error)) {
        std::cerr << error << '\n' << tuvo::program_usage();
        return 2;
    }
    return tuvo::run_program(options);
}
