// The listings /SD and /LD: their report-file lines, the short listing's
// screen output with its paging question and totals line, and the long
// listing's report before its file-list screen.
#include "files/listings.h"

#include <cstdio>

#include "command/vocabulary/file_entry.h"
#include "command/vocabulary/report.h"
#include "files/file_list_screen.h"
#include "platform/text.h"
#include "screen/questions.h"
#include "system/disks.h"
#include "system/file_search.h"

namespace tuvo {

namespace {

constexpr std::size_t kNamesPerLine = 5;

// "C:\DOS\" for a directory, "C:\" for the root.
std::string directory_prefix(char drive, std::string_view path) {
    std::string prefix(1, drive);
    prefix += ':';
    const std::string_view directory = trim_right(path);
    if (directory != "\\") prefix += directory;
    prefix += '\\';
    return prefix;
}

std::string name_text(const EntryFields& fields) {
    return {fields.name.begin(), fields.name.end()};
}

// The report heading of the command, or nothing when /NW is on.
void write_heading(ProgramState& state, ExecutionContext& context) {
    if (context.has(SwitchId::no_warning)) return;
    ReportItems items;
    items.heading = spool_heading(context.parse.op_name, context.input_drive, context.input_path,
                                  context.input.name_pattern, context.input.extension_pattern);
    context.spool_file.write_line(state, report_line(context.parse.command, items));
}

// Counts the lines written and asks the continue question when a screen is full.
class Pager {
  public:
    explicit Pager(ProgramState& state) : state_(state) {}

    // Notes one complete line; false when the user answered Esc.
    bool line_done() {
        if (++lines_ < state_.screen.rows() - 1) return true;
        lines_ = 0;
        return ask_continue(state_.screen, state_.keyboard);
    }

  private:
    ProgramState& state_;
    int lines_ = 1;  // the heading
};

bool build_list(ProgramState& state, ExecutionContext& context) {
    return build_file_list(state, list_request(context)) == BuildOutcome::built;
}

}  // namespace

std::string size_column(const EntryFields& fields) {
    if (fields.kind == kKindDirectory) return "<DIR>   ";
    if (fields.kind == kKindLabel) return "<VOL>   ";
    return display_size(fields.size);
}

std::string name_size_date_time(const EntryFields& fields) {
    std::string text = name_text(fields);
    text += ' ';
    text += size_column(fields);
    text += ' ';
    text += display_date(fields.date);
    text += ' ';
    text += display_time(fields.time);
    return text;
}

std::string long_entry_text(const EntryFields& fields) {
    std::string text = name_size_date_time(fields);
    text += ' ';
    text += trim_right(std::string_view(fields.attributes.data(), fields.attributes.size()));
    return text;
}

std::string long_spool_line(char drive, std::string_view path, const EntryFields& fields) {
    return directory_prefix(drive, path) + long_entry_text(fields);
}

std::string short_spool_line(char drive, std::string_view path, const EntryFields& fields) {
    return std::string(trim_right(directory_prefix(drive, path) + name_text(fields)));
}

void run_long_listing(ProgramState& state, ExecutionContext& context) {
    if (!build_list(state, context)) {
        // A directory entered with Ctrl+F5 that lists nothing leaves no frame to list into.
        state.keep_file_list_frame = false;
        return;
    }
    context.single_file = true;
    const FileList& list = state.file_list;
    if (context.spool_file.is_open()) {
        write_heading(state, context);
        for (std::size_t i = 1; i <= list.count(); ++i)
            context.spool_file.write_line(
                state, long_spool_line(context.input_drive, context.input_path, list.unpack(i)));
        if (context.has(SwitchId::no_warning)) return;
    }
    if (show_file_list_screen(state, context) == ListScreenOutcome::cancelled) context.quit = true;
}

void run_short_listing(ProgramState& state, ExecutionContext& context) {
    if (!build_list(state, context)) return;
    const FileList& list = state.file_list;
    if (context.spool_file.is_open()) {
        write_heading(state, context);
        for (std::size_t i = 1; i <= list.count(); ++i)
            context.spool_file.write_line(
                state, short_spool_line(context.input_drive, context.input_path, list.unpack(i)));
        if (context.has(SwitchId::no_warning)) return;
    }
    show_short_listing(state, context);
}

bool show_short_listing(ProgramState& state, const ExecutionContext& context) {
    Screen& screen = state.screen;
    const FileList& list = state.file_list;
    screen.set_reverse(true);
    screen.write(op_name_field(command_row(context.parse.command)));
    screen.write(" ");
    screen.write(full_file_specification(
        context.input_drive, context.input_path,
        context.input.name_pattern + "." + context.input.extension_pattern));
    screen.set_reverse(false);
    screen.newline();
    Pager pager(state);
    std::size_t on_line = 0;
    for (std::size_t i = 1; i <= list.count(); ++i) {
        const EntryFields fields = list.unpack(i);
        screen.set_reverse(fields.mark == '1');
        screen.write(name_text(fields));
        screen.set_reverse(false);
        screen.write("   ");
        if (++on_line < kNamesPerLine) continue;
        on_line = 0;
        screen.newline();
        if (!pager.line_done()) return false;
    }
    if (on_line != 0) screen.newline();
    // The total keeps a blank after "files", however large it is.
    char count[16];
    std::snprintf(count, sizeof count, "%5zu", list.count());
    screen.write(std::string(count) + " files " + size_text(list.total_bytes(), 10) + " bytes");
    if (!context.has(SwitchId::use_tree)) {
        // Today's disks fill the 11-column field; a blank keeps the two figures apart.
        std::string free_text =
            free_space_text(context.input_drive,
                            platform::disk_space(state.drives, context.input_drive).value_or({}));
        if (free_text.front() != ' ') screen.write(" ");
        screen.write(free_text);
    }
    screen.newline();
    return true;
}

}  // namespace tuvo
