// Display and Print: the handlers of the commands that show or print each
// selected file through the per-file loop, the per-file actions (open the
// file, report it, view it or print it), the printer opened once for a whole
// command, and the pieces the file-list screen uses for one file.
#pragma once

#include <optional>
#include <string>

#include "command/viewer/printer_output.h"
#include "command/viewer/viewer.h"
#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/program_state.h"
#include "files/per_file_loop.h"
#include "platform/dos_file.h"
#include "platform/printer.h"

namespace tuvo {

// The handler of Display: every selected file in the viewer.
void run_display_files(ProgramState& state, ExecutionContext& context);

// The handler of Print: every selected file to the printer.
void run_print_files(ProgramState& state, ExecutionContext& context);

// Opens the current file for reading; nothing after X38 has been shown.
std::optional<platform::DosFile> open_current_file(FileTask& task);

// Shows an open file in the viewer, named by the task's current file.
ViewOutcome view_open_file(FileTask& task, const platform::DosFile& file, ViewerForm form);

// The printer of one command: the destination chosen when the command starts,
// opened when the first file is printed, closed when the command ends.
class PrinterSession {
  public:
    explicit PrinterSession(const ProgramState& state);
    PrinterSession(const PrinterSession&) = delete;
    PrinterSession& operator=(const PrinterSession&) = delete;

    // The open printer; nothing when it cannot be opened (problem() then says why).
    platform::Printer* printer();
    // The line that tells why printing cannot happen.
    std::string problem() const;
    // Ends the output; false when the printer reported a failure.
    bool close();
    // Notes the status of a failed write, for problem().
    void failed(platform::DosStatus status) { status_ = status; }

  private:
    platform::PrinterDestination destination_;
    std::optional<platform::Printer> printer_;
    platform::DosStatus status_ = platform::DosStatus::ok;
};

// Prints an open file, named by the task's current file, with the command's
// page length, form feed and the MARGIN setting.
PrintOutcome print_open_file(FileTask& task, const platform::DosFile& file,
                             platform::Printer& printer, PrintCommandState& answers);

}  // namespace tuvo
