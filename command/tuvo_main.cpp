// The entry of the tuvo program: reads the options, answers --help and
// --version, and hands everything else to the program's start-up.
#include <iostream>
#include <string>
#include <vector>

#include "command/startup.h"
#include "command/vocabulary/options.h"
#include "command/vocabulary/version.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    tuvo::ProgramOptions options;
    std::string error;
    if (!tuvo::parse_program_options(args, options, error)) {
        std::cerr << error << '\n' << tuvo::program_usage();
        return 2;
    }
    switch (options.action) {
        case tuvo::ProgramAction::show_help:
            std::cout << tuvo::program_help();
            return std::cout.flush() ? 0 : 1;
        case tuvo::ProgramAction::show_version:
            std::cout << tuvo::version_line() << '\n';
            return std::cout.flush() ? 0 : 1;
        case tuvo::ProgramAction::run:
            break;
    }
    return tuvo::run_program(options);
}
