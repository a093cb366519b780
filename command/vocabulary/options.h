// The options of the tuvo program: the test interface (headless running, key
// scripts, screen dumps), drive mappings, the printer, the start-up screen height,
// where deleted files go and the DOS command tail that follows the options.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tuvo {

// What the program was asked to do: run, or only answer --help or --version.
enum class ProgramAction { run, show_help, show_version };

struct ProgramOptions {
    ProgramAction action = ProgramAction::run;
    bool headless = false;
    std::optional<std::string> keys;       // --keys TEXT
    std::optional<std::string> keys_file;  // --keys-file FILE
    std::optional<std::string> dump;       // --dump FILE ("-" standard output)
    std::optional<std::string> dump_attrs;
    std::optional<std::string> key_log;  // --key-log FILE: the name of every key read
    std::vector<std::string> drives;     // --drive L=DIR[:LABEL], in order
    std::optional<std::string> printer;
    std::optional<std::string> cwd_file;  // --cwd-file FILE: where the last directory is written
    int rows = 25;
    std::optional<bool> trash;    // --trash, --no-trash: whether a delete moves files to the Trash
    bool progress = true;         // --no-progress: false
    int progress_after_ms = 500;  // --progress-after MS
    int slow_checks_ms = 0;       // --slow-checks MS
    std::optional<std::string> tail;  // the DOS command tail: the words joined by single blanks
    // The inherited memory file that holds the carried state, when the other program chained here.
    std::optional<std::string> carried_state_fd;
    // Carried across a chain: the session goes on with a pipe run.
    bool pipe_run = false;
};

// Reads the program's arguments (without the program name); false with a message in error.
bool parse_program_options(const std::vector<std::string>& args, ProgramOptions& options,
                           std::string& error);

// The usage lines shown after a bad option.
std::string program_usage();

// The text of --help: the usage, every option, the environment, the exit statuses.
std::string program_help();

}  // namespace tuvo
