// The loop most file commands share: build the file list of the pass, let
// /DE and /DF confirm a wildcard, let /MK mark files, then for each file ask
// the /CO question or look at the keyboard, and run the command's per-file
// action. Also the per-file actions of /MF, /AC, /AS, /DE, /DF and /RF, the
// read-only check, the X38 report and the report line of each action; the
// file-list screen calls the delete and destroy routine for a single file.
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
#include "platform/directory_lookup.h"
#include "platform/location.h"
#include "screen/questions.h"

namespace tuvo {

// The file an action works on, refreshed from the file list before each action.
struct CurrentFile {
    char drive = 'C';
    std::string directory = "\\";  // full DOS path of the directory that holds it
    EntryFields fields;
    std::uint64_t bytes = 0;
    platform::ListedName listed;  // where the list's entry lies on the host, when known

    // "NAME    .EXT".
    std::string name12() const;
    // "D:NAME    .EXT".
    std::string normalized() const;
    // "D:\PATH\NAME    .EXT": how questions, reports and messages name the file.
    std::string full_specification() const;
    // Whether the list shows the file read-only.
    bool read_only() const;
    // Whether the entry is the volume label.
    bool is_label() const { return fields.kind == kKindLabel; }
};

// The current file of an entry of state.file_list, in the directory of the pass.
CurrentFile current_file(const ProgramState& state, std::size_t index, char drive,
                         std::string_view directory);

// The 8.3 views of the directories a pass works in (its input and output
// directories), each read once for all the files of the pass.
class PassDirectories {
  public:
    // No directory is read until a name is looked up in it. With `carried`, the views that
    // earlier passes of the command read are taken from there and handed back at the end,
    // so that a directory every pass writes to (the output of many input specifications)
    // is read once for the command.
    explicit PassDirectories(ProgramState& state,
                             std::vector<platform::DirectoryLookup>* carried = nullptr)
        : state_(state), carried_(carried) {}
    PassDirectories(const PassDirectories&) = delete;
    PassDirectories& operator=(const PassDirectories&) = delete;
    ~PassDirectories();

    // Locates a 14-character name ("D:NAME    .EXT") in a directory of a drive.
    platform::Result<platform::Location> locate(char drive, std::string_view directory,
                                                std::string_view name14);
    // Locates the file of a list entry where the listing found it, without a look at the
    // disk; otherwise as locate().
    platform::Result<platform::Location> locate_listed(const CurrentFile& file);
    // Records an entry the pass has made, so that later lookups find it.
    void added(const platform::Location& entry);
    // The letters of the drives that exist, as the pass began.
    const std::string& drive_list();

  private:
    // A directory is read whole only once a name is missing from it or is an alias:
    // the names found at once (most inputs) cost one look each.
    struct Lookup {
        char drive;
        std::string directory;  // as the pass names it
        platform::DosDirectory resolved;
        std::optional<platform::DirectoryLookup> names;
        std::shared_ptr<const platform::DriveDirectory> handle;  // opened for the first listed file
    };
    static constexpr std::size_t kDirectories = 2;
    Lookup* lookup_of(char drive, std::string_view directory);
    platform::Result<platform::Location> locate_in_view(Lookup& lookup,
                                                        const platform::DosName& name);
    // The directory held open for the locations found in it.
    std::shared_ptr<const platform::DriveDirectory> held(Lookup& lookup);
    ProgramState& state_;
    std::vector<platform::DirectoryLookup>* carried_;
    std::vector<Lookup> lookups_;
    std::optional<std::string> drive_list_;
};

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
};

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

// Deletes (to the Trash when the session sends deleted files there, see trash_delete.h), or
// destroys (overwrites with Ctrl+Z, then deletes for good), the current file after its
// read-only check; sets task.done when the file is gone.
void delete_current_file(FileTask& task, bool destroy);

// /MF: moves each file into the output directory under its derived name (across a
// mount point inside the drive by a complete copy and the input's deletion).
void run_move_files(ProgramState& state, ExecutionContext& context);
// /AC: clears the given attributes of each file.
void run_clear_attributes(ProgramState& state, ExecutionContext& context);
// /AS: sets the given attributes of each file.
void run_set_attributes(ProgramState& state, ExecutionContext& context);
// /DE: deletes the files, after the wildcard question.
void run_delete_files(ProgramState& state, ExecutionContext& context);
// /DF: overwrites each file with Ctrl+Z and deletes it, after the wildcard question.
void run_destroy_files(ProgramState& state, ExecutionContext& context);
// /RF: gives each file its derived name in its directory.
void run_rename_files(ProgramState& state, ExecutionContext& context);

}  // namespace tuvo
