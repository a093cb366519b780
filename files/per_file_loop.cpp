// The per-file loop and what the actions share: the read-only check, the X38
// report, the pop-ups of single-file mode and the report line.
#include "files/per_file_loop.h"

#include <string>

#include "command/vocabulary/command_table.h"
#include "command/vocabulary/filespec.h"
#include "files/mark_files.h"
#include "platform/attributes.h"
#include "platform/text.h"
#include "screen/box_descriptor.h"
#include "screen/field_entry.h"
#include "screen/questions.h"
#include "system/file_search.h"

namespace tuvo {
namespace {

// The pop-up of a single-file operation: double frame at column 15, row 11, 50 x 4,
// reverse video, interior cleared and left as the current window.
constexpr int kPopUpSaveArea = 3;

// The pop-up of single-file mode over the saved screen. It is closed by hand after
// its key: a key script that runs out at the key leaves the pop-up showing.
class PopUp {
  public:
    explicit PopUp(Screen& screen) : screen_(screen) {
        screen_.save(kPopUpSaveArea);
        screen_.draw_box(kPopUpBox);
    }

    // " Press any key to continue " in reverse video on the interior's last line, and one key.
    void press_any_key(Keyboard& keyboard) {
        screen_.move_to(1, screen_.window_height());
        write_continue_prompt(screen_);
        (void)read_raw_key(screen_, keyboard);
    }
    // Puts the screen under the pop-up back.
    void close() { screen_.restore(kPopUpSaveArea); }

  private:
    Screen& screen_;
};

}  // namespace

std::string op_name(const ExecutionContext& context) {
    return std::string(trim_right(command_row(context.parse.command).op_name));
}

FileTask::FileTask(ProgramState& state_in, ExecutionContext& context_in, CurrentFile file_in)
    : state(state_in),
      context(context_in),
      file(std::move(file_in)),
      no_warning(context_in.has(SwitchId::no_warning)) {}

void cancel_command(FileTask& task) {
    quit_command(task.state, task.context);
}

bool input_names_a_file(ProgramState& state, const ExecutionContext& context) {
    if (!context.input.no_name) return true;
    show_message_line(state, Message{MessageId::input_wildcard_not_explicit, ""});
    return false;
}

void run_per_file_command(ProgramState& state, ExecutionContext& context,
                          const PerFileCommand& command) {
    if (build_file_list(state, list_request(context)) != BuildOutcome::built) return;
    if (command.confirm_list && !command.confirm_list()) return;
    if (command.before_marking && !command.before_marking()) {
        context.quit = true;
        return;
    }
    if (context.has(SwitchId::mark)) {
        switch (mark_files(state, context)) {
            case MarkOutcome::cancelled:
                context.quit = true;
                return;
            case MarkOutcome::none_marked:
                return;
            case MarkOutcome::marked:
                break;
        }
    }
    bool confirm = context.has(SwitchId::confirm);
    const std::string op = op_name(context);
    PassDirectories directories(state, &context.directory_views);
    ProgressLine::Pass progress(state.progress, op, state.file_list.count());
    for (std::size_t index = 1; index <= state.file_list.count(); ++index) {
        state.file_list.current = index;
        FileTask task(state, context,
                      current_file(state, index, context.input_drive, context.input_path));
        task.directories = &directories;
        progress.at_file(index, task.file.name12());
        if (confirm) {
            const ConfirmAnswer answer = ask_confirm(state.screen, state.keyboard,
                                                     op + " " + task.file.full_specification());
            if (answer == ConfirmAnswer::cancel) {
                quit_command(state, context);
                return;
            }
            if (answer == ConfirmAnswer::no) continue;
            if (answer == ConfirmAnswer::all) confirm = false;
        } else if (state.keyboard.break_requested()) {
            quit_command(state, context);
            return;
        }
        switch (command.action(task)) {
            case ActionOutcome::next_file:
                break;
            case ActionOutcome::abandon:
                context.quit = true;
                return;
            case ActionOutcome::quit:
                return;
        }
    }
}

platform::Result<platform::Location> locate_name(FileTask& task, char drive,
                                                 std::string_view directory,
                                                 std::string_view name14) {
    if (task.directories != nullptr) return task.directories->locate(drive, directory, name14);
    PassDirectories single(task.state);
    return single.locate(drive, directory, name14);
}

void entry_added(FileTask& task, const platform::Location& entry) {
    if (task.directories != nullptr) task.directories->added(entry);
}

void entry_added_after_pass(ExecutionContext& context, const platform::Location& entry) {
    for (platform::DirectoryLookup& view : context.directory_views) {
        if (view.directory().host_path == entry.host_directory) view.added(entry);
    }
}

platform::Result<platform::Location> locate_current(FileTask& task) {
    if (task.directories != nullptr) return task.directories->locate_listed(task.file);
    return locate_name(task, task.file.drive, task.file.directory, task.file.normalized());
}

bool derive_output(FileTask& task) {
    const std::string drives = task.directories != nullptr ? task.directories->drive_list()
                                                           : task.state.drives.drive_list();
    Result<std::string> derived =
        derive_output_name(task.context.parse.output.normalized, task.file.normalized(), drives);
    if (!derived.ok()) {
        task.output_name = derived.error().item;
        show_task_message(task, derived.error());
        return false;
    }
    task.output_name = derived.value();
    return true;
}

std::string full_output_specification(const FileTask& task) {
    return full_file_specification(task.context.output_drive, task.context.output_directory,
                                   std::string_view(task.output_name).substr(2));
}

Key ask_task_key(FileTask& task, std::string_view question) {
    Screen& screen = task.state.screen;
    Key key;
    if (task.single_file) {
        PopUp pop_up(screen);
        screen.write(question);
        key = read_raw_key(screen, task.state.keyboard);
        pop_up.close();
    } else {
        screen.write(question);
        key = read_raw_key(screen, task.state.keyboard);
        if (!key.extended && key.code >= ' ')
            screen.write(std::string(1, static_cast<char>(key.code)));
        screen.newline();
    }
    return key;
}

bool override_read_only(FileTask& task, const platform::Location& entry, std::string_view name) {
    const Message question =
        with_fragment(Message{MessageId::read_only_file, " - " + std::string(trim_right(name))},
                      Fragment::override_question);
    const Key key = ask_task_key(task, message_line(question));
    if (!key.is('Y') && !key.is('y')) {
        task.state.run_status.message_shown = true;
        return false;
    }
    const auto attributes = platform::read_attributes(entry);
    if (attributes) {
        (void)platform::write_attributes(
            entry, static_cast<std::uint8_t>(*attributes & ~platform::attribute::kReadOnly));
    }
    return true;
}

bool read_only_check(FileTask& task) {
    if (!task.file.read_only()) return true;
    const auto location = locate_current(task);
    if (!location) return true;  // the action itself reports the file as not found
    return override_read_only(task, *location, task.file.normalized());
}

void show_task_message(FileTask& task, const Message& message) {
    if (!task.single_file) {
        show_message_line(task.state, message);
        return;
    }
    task.state.run_status.message_shown = true;
    PopUp pop_up(task.state.screen);
    task.state.screen.write(message_line(message));
    pop_up.press_any_key(task.state.keyboard);
    pop_up.close();
}

void report_not_found(FileTask& task, std::string_view full_specification) {
    show_task_message(
        task, Message{MessageId::file_in_use_or_not_found, std::string(full_specification)});
}

void report_action(FileTask& task, ReportItems items) {
    if (task.no_warning) return;
    if (items.file.empty()) items.file = task.file.full_specification();
    task.state.screen.write(report_line(task.command(), items));
    task.state.screen.newline();
}

}  // namespace tuvo
