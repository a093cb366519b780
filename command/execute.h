// Command execution: runs a validated command. It sets up the output side
// (the output directory, or the report file of the listings and the search),
// takes the input operand apart at commas, visits one drive or every drive,
// one directory or every directory of the tree, makes the right drive and
// directory current for each pass, calls the command's handler, and puts every
// current directory back. Handlers work in the current directory with the
// parsed input specification and need not care how many passes there are.
#pragma once

#include <string>

#include "command/parser.h"
#include "command/program_state.h"
#include "files/report_file.h"
#include "system/file_search.h"

namespace tuvo {

// The state of one command as its handler sees it.
struct ExecutionContext {
    explicit ExecutionContext(const ParseResult& parse_result) : parse(parse_result) {}

    const ParseResult& parse;
    ParsedFilespec input;          // the input specification of the pass
    std::string line_selection;    // Copy: the line selection, from the "(" of the operand on
    char input_drive = 'C';        // the drive of the pass
    std::string input_path = ".";  // full path of the input directory once current
    std::string input_directory_saved;
    char output_drive = 'C';
    std::string output_directory;  // full path of the output directory
    std::string output_directory_saved;
    bool same_directory = false;  // input and output are one directory of one drive
    bool all_drives = false;      // every drive is being visited
    bool tree_without_asking = false;
    ReportFile report;          // open when the command writes a report file
    bool quit = false;          // Ctrl+C: no further specification, drive or directory
    bool single_file = false;   // /LD: the file-list screen offers operations on one file
    bool warnings_off = false;  // an operation on one file has switched /NW on

    // Whether a switch was given (or, for /NW, switched on since).
    bool has(SwitchId id) const {
        return parse.has(id) || (id == SwitchId::no_warning && warnings_off);
    }
};

// Runs a validated command from its output side to the restoring of every current directory.
void execute_command(ProgramState& state, const ParseResult& parse);

// The request that builds the file list of the pass: its input, selection, sort key and output
// side.
ListRequest list_request(const ExecutionContext& context);

// Shows "^C" and stops every remaining pass of the command: the common way out on Ctrl+C.
void quit_command(ProgramState& state, ExecutionContext& context);

// Shows a message on a line of its own at the current output position.
void show_message_line(ProgramState& state, const Message& message);

}  // namespace tuvo
