// Building the file list: the directory search of the input specification in
// the current directory, the selection of each entry, the 500-entry capacity
// with its X23 question, the sort, and for /QD the directory comparison filter.
// X08 and X25 explain an empty result (silent under /UT, as a command run
// over a tree meets many directories with nothing to do).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/parser.h"
#include "command/vocabulary/program_state.h"
#include "system/drive_services.h"
#include "system/selection.h"

namespace tuvo {

// What the list is built from.
struct ListRequest {
    CommandId command = CommandId::display;
    const ParsedFilespec* input = nullptr;  // the normalized input specification
    std::string input_path;                 // full path of the input directory (for messages)
    SelectionCriteria criteria;
    SortKey sort_key = SortKey::name;
    bool use_tree = false;
    // What the listing learns of each entry (platform::EntryDetail): less where the command
    // reads the files' contents alone and nothing shows, sorts or tests the rest.
    platform::EntryDetail detail = platform::EntryDetail::full;
    // /QD with /BO or /DI: the output side to compare against.
    bool compare_both = false;
    bool compare_differences = false;
    char output_drive = 0;
    std::string output_directory;
    std::string output_directory_saved;
    std::string output_pattern;  // normalized output specification
    // /DI: receives the output names whose files the filter found identical.
    std::vector<std::array<char, kNameWidth>>* identical_outputs = nullptr;
    // The output side's 11-character pattern, and what receives the output directory's
    // entries that match it, as the filter reads them.
    std::string output_side_pattern;
    std::vector<DirectoryHit>* output_entries = nullptr;
    // Entries read before (in directory order, matching the input pattern) to build the
    // list from, in place of a search of the directory.
    const std::vector<DirectoryHit>* entries = nullptr;
};

enum class BuildOutcome {
    built,     // at least one entry, sorted, current index 1
    empty,     // nothing selected (the message has been shown where it applies)
    cancelled  // Esc at the X23 question: nothing is to be processed
};

// The request that builds the file list of the pass: its input, selection, sort key and output
// side.
ListRequest list_request(const ExecutionContext& context);

// The selection criteria of a parsed command and its input specification.
SelectionCriteria selection_criteria(const ParseResult& parse, const ParsedFilespec& input);

// The fields of a file-list entry of the kind given for an entry the search found.
EntryFields entry_fields(const DirectoryHit& hit, char kind);

// Builds state.file_list for the request.
BuildOutcome build_file_list(ProgramState& state, const ListRequest& request);

// Asks the continue question "Esc to quit, any other key to continue " at the
// cursor and reads one key; true unless the answer is Esc. The question line is
// erased.
bool continue_question(ProgramState& state);

}  // namespace tuvo
