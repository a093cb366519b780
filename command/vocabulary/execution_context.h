// The execution context: the state of one command as its handler sees it (the
// pass's input drive, directory and specification, the output side, the
// spool file, the quit flag), and the few helpers every handler shares.
// The executor fills it in; handlers in files/ and system/ read it.
#pragma once

#include <string>
#include <vector>

#include "command/vocabulary/parser.h"
#include "command/vocabulary/program_state.h"
#include "command/vocabulary/spool_file.h"
#include "platform/directory_lookup.h"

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
    SpoolFile spool_file;       // open when the command writes a spool file
    bool quit = false;          // Ctrl+C: no further specification, drive or directory
    bool single_file = false;   // /LD: the file-list screen offers operations on one file
    bool warnings_off = false;  // an operation on one file has switched /NW on
    // The 8.3 views of directories that earlier passes read, for the next passes.
    std::vector<platform::DirectoryLookup> directory_views;
    // The drives whose Trash could not take a file, by the answer to the delete-for-good
    // question: asked once a drive for the command.
    std::string drives_deleting_for_good;
    std::string drives_keeping_files;

    // Whether a switch was given (or, for /NW, switched on since).
    bool has(SwitchId id) const {
        return parse.has(id) || (id == SwitchId::no_warning && warnings_off);
    }
};

// Shows "^C" and stops every remaining pass of the command: the common way out on Ctrl+C.
void quit_command(ProgramState& state, ExecutionContext& context);

}  // namespace tuvo
