// The loop most file commands share: build the file list of the pass, let the
// command confirm the list (the deleting commands' wildcard question), let /MK
// mark files, then for each file ask the /CO question or look at the keyboard,
// and run the command's per-file action. Also what the actions share: the
// read-only check, the X38 report, the pop-ups of single-file mode and the
// report line of each action.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/file_entry.h"
#include "command/vocabulary/messages.h"
#include "command/vocabulary/program_state.h"
#include "command/vocabulary/report.h"
#include "files/current_file.h"
#include "files/pass_directories.h"
#include "platform/directory_lookup.h"
#include "platform/location.h"
#include "screen/questions.h"

namespace tuvo {

// How an action leaves the command.
enum class ActionOutcome {
    next_file,  // go on with the next file
    abandon,    // an error ended the command; its message has been shown
    quit,       // Ctrl+C: "^C" has been shown and the command is quit
};

// One action on one file, with what it reads of the command.
struct FileTask {
    // A task for one file of the command (its /NW as the command gives it).
    FileTask(ProgramState& state_in, ExecutionContext& context_in, CurrentFile file_in);

    ProgramState& state;
    ExecutionContext& context;
    CurrentFile file;
    bool no_warning = false;                 // /NW, or an operation of the file-list screen
    bool single_file = false;                // started for one file from the file-list screen
    PassDirectories* directories = nullptr;  // the pass's directory views, when in a pass
    std::string output_name;                 // the derived output name, 14 characters, once derived
    bool done = false;                       // the last delete or destroy removed the file

    // The command being run.
    CommandId command() const { return context.parse.command; }
};

using FileAction = std::function<ActionOutcome(FileTask&)>;

// A command run by the loop: its action, and what to do once the list is built
// (the search asks for its text there); false from it cancels the command.
struct PerFileCommand {
    FileAction action;
    std::function<bool()> before_marking;
    // Asked before marking, once the list is built: false when nothing is left for the loop
    // (the deleting commands' wildcard question answered, or done in one step).
    std::function<bool()> confirm_list = {};
};

// The command's op name without its trailing blanks ("Delete").
std::string op_name(const ExecutionContext& context);

// Shows "X12-Input wildcard must be explicit" and answers false when the input
// specification names only a drive or directory (Copy, Display and Print).
bool input_names_a_file(ProgramState& state, const ExecutionContext& context);

// Runs the loop over the files of the pass (the handler of every file command).
void run_per_file_command(ProgramState& state, ExecutionContext& context,
                          const PerFileCommand& command);

// Cancels the command from a handler: "^C", and no further file, specification,
// drive or tree directory.
void cancel_command(FileTask& task);

// Locates the current file in its directory.
platform::Result<platform::Location> locate_current(FileTask& task);

// Locates a 14-character name ("D:NAME    .EXT") in a directory of a drive.
platform::Result<platform::Location> locate_name(FileTask& task, char drive,
                                                 std::string_view directory,
                                                 std::string_view name14);

// Records an entry the action has made (a copy, a move or rename target).
void entry_added(FileTask& task, const platform::Location& entry);
// Records an entry made once a pass was over (the output of a concatenation, put in place
// when its inputs are done), so that the command's later passes find it.
void entry_added_after_pass(ExecutionContext& context, const platform::Location& entry);

// The output name of the current file derived from the command's output pattern;
// false after X04 has been shown for an invalid one (output_name then holds it).
bool derive_output(FileTask& task);

// The full output specification: output drive and directory and the output name.
std::string full_output_specification(const FileTask& task);

// Shows a question (on its line, or in a pop-up in single-file mode) and reads the key that
// answers it.
Key ask_task_key(FileTask& task, std::string_view question);

// The read-only question for a file shown by `name` (the X09 line, or its pop-up in
// single-file mode); Y clears R of `entry` and answers true.
bool override_read_only(FileTask& task, const platform::Location& entry, std::string_view name);

// The read-only check of the current file: true to go on with it.
bool read_only_check(FileTask& task);

// "X38-File in use or not found - " with a file's full specification (a pop-up in
// single-file mode).
void report_not_found(FileTask& task, std::string_view full_specification);

// Shows a message on its own line (a pop-up in single-file mode).
void show_task_message(FileTask& task, const Message& message);

// The result line of the action on the current file, unless /NW is on.
void report_action(FileTask& task, ReportItems items);

}  // namespace tuvo
