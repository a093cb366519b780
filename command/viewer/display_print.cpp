// Display and Print over the per-file loop: opening each file, its report
// line, the viewer or the printer, and the printer's destination, opened once
// per command and closed at its end.
#include "command/viewer/display_print.h"

#include <memory>

#include "command/viewer/open_file_source.h"
#include "command/vocabulary/file_entry.h"
#include "platform/environment.h"

namespace tuvo {
namespace {

// A result of 0 stands for a command given without the page-length switch.
int page_length_switch(const ExecutionContext& context) {
    return context.has(SwitchId::page_length) ? context.parse.page_length : 0;
}

// The report line of Display and Print: "File: " and the file.
void report_file_line(FileTask& task) {
    ReportItems items;
    items.file = task.file.full_specification();
    report_action(task, items);
}

void show_text_line(ProgramState& state, std::string_view text) {
    state.screen.write(text);
    state.screen.newline();
}

}  // namespace

// An empty result means the failure has already been reported here, whether the file could not be
// located, does not exist or could not be opened. Callers therefore go on to the next file without
// a message of their own.
std::optional<platform::DosFile> open_current_file(FileTask& task) {
    auto location = locate_current(task);
    if (location.ok() && location->exists()) {
        auto file = platform::DosFile::open_for_reading(*location);
        if (file.ok()) return std::move(file).value();
    }
    report_not_found(task, task.file.full_specification());
    return std::nullopt;
}

// The request works on a source that itself refers to the file, so all three must last until
// view_file returns. state.viewer belongs to the program state and so outlives this one view.
ViewOutcome view_open_file(FileTask& task, const platform::DosFile& file, ViewerForm form) {
    ProgramState& state = task.state;
    OpenFileSource source(file);
    ViewRequest request(source);
    request.form = form;
    request.utf8 = reads_as_utf8(source);
    request.name = task.file.full_specification();
    request.page_length = page_length_switch(task.context);
    request.facts = {task.file.bytes, display_date(task.file.fields.date),
                     display_time(task.file.fields.time)};
    request.menu_fg = state.settings.menu_fg;
    request.menu_bg = state.settings.menu_bg;
    ViewerIo io{state.screen, state.keyboard, *state.backend, state.copy_buffer};
    return view_file(io, request, state.viewer);
}

// Only the choice of destination is made here; nothing is opened until printer() is called.
PrinterSession::PrinterSession(const ProgramState& state)
    : destination_(platform::choose_printer_destination(
          state.options.printer, platform::environment_variable("TUVO_PRINTER"),
          platform::environment_variable("PATH"))) {}

// Opens the printer on the first call and hands out the same object afterwards; the pointer holds
// until close(). A failed open is kept in status_, so a later call returns null at once instead of
// trying again.
platform::Printer* PrinterSession::printer() {
    if (printer_) return &*printer_;
    if (status_ != platform::DosStatus::ok) return nullptr;
    auto opened = platform::Printer::open(destination_);
    if (!opened.ok()) {
        status_ = opened.status();
        return nullptr;
    }
    printer_.emplace(std::move(opened).value());
    return &*printer_;
}

std::string PrinterSession::problem() const {
    return platform::printer_problem(destination_, status_);
}

// Returns false only for a failure the user has not yet been told of. If a write failed and
// failed() noted it, a close that fails too still gives true, so one fault yields one line. With
// no printer open, as after an earlier close, it gives true.
bool PrinterSession::close() {
    if (!printer_) return true;
    const platform::DosStatus status = printer_->close();
    printer_.reset();
    // A failure already reported while printing is not reported again.
    if (status == platform::DosStatus::ok || status_ != platform::DosStatus::ok) return true;
    // Stored before returning, so that problem() describes the failed close.
    status_ = status;
    return false;
}

PrintOutcome print_open_file(FileTask& task, const platform::DosFile& file,
                             platform::Printer& printer, PrintCommandState& answers) {
    ProgramState& state = task.state;
    OpenFileSource source(file);
    PrintRequest request(source);
    request.name = task.file.full_specification();
    request.page_length = page_length_switch(task.context);
    request.form_feed = task.context.has(SwitchId::form_feed);
    request.margin = state.settings.margin;
    request.utf8 = reads_as_utf8(source);
    PrintIo io{state.screen, state.keyboard, printer, state.copy_buffer};
    return print_file(io, request, answers);
}

void run_display_files(ProgramState& state, ExecutionContext& context) {
    if (!input_names_a_file(state, context)) return;
    // Cleared once per command, not per file, so text left there while viewing one file is still
    // there for the next.
    state.viewer.search_text.clear();
    PerFileCommand command;
    command.action = [](FileTask& task) {
        const auto file = open_current_file(task);
        if (!file) return ActionOutcome::next_file;
        report_file_line(task);
        if (view_open_file(task, *file, ViewerForm::command) == ViewOutcome::quit) {
            cancel_command(task);
            return ActionOutcome::quit;
        }
        return ActionOutcome::next_file;
    };
    run_per_file_command(state, context, command);
}

void run_print_files(ProgramState& state, ExecutionContext& context) {
    if (!input_names_a_file(state, context)) return;
    // PrinterSession cannot be copied, so the action shares it by pointer; the close after the
    // loop then acts on the very session the files were printed through.
    auto printer = std::make_shared<PrinterSession>(state);
    auto answers = std::make_shared<PrintCommandState>();
    PerFileCommand command;
    command.action = [printer, answers](FileTask& task) {
        // The file comes before the printer: a command whose files all fail to open never opens
        // the printer.
        const auto file = open_current_file(task);
        if (!file) return ActionOutcome::next_file;
        report_file_line(task);
        platform::Printer* device = printer->printer();
        if (device == nullptr) {
            show_text_line(task.state, printer->problem());
            return ActionOutcome::abandon;
        }
        const PrintOutcome printed = print_open_file(task, *file, *device, *answers);
        switch (printed.end) {
            case PrintOutcome::End::done:
                return ActionOutcome::next_file;
            case PrintOutcome::End::quit:
                cancel_command(task);
                return ActionOutcome::quit;
            case PrintOutcome::End::printer_failed:
                // Must precede problem(), which words its line from this status; it also keeps the
                // close below from reporting again.
                printer->failed(printed.status);
                show_text_line(task.state, printer->problem());
                return ActionOutcome::abandon;
        }
        return ActionOutcome::next_file;
    };
    run_per_file_command(state, context, command);
    // Closing can bring up a failure that no write showed, so its result is checked too.
    if (!printer->close()) show_text_line(state, printer->problem());
}

}  // namespace tuvo
