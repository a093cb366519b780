// The file-list screen: composing and showing the frame, the file-list line
// style of the list browser with its 26 keys as a table, marking and the
// totals lines, re-sorting, reversing, the next marked entry, the short view,
// and the operations on one file.
#include "files/file_list_screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "command/viewer/display_print.h"
#include "command/vocabulary/file_entry.h"
#include "files/compare_search.h"
#include "files/file_deletion.h"
#include "files/file_list_frame.h"
#include "files/listings.h"
#include "files/per_file_loop.h"
#include "platform/dos_names.h"
#include "screen/box_descriptor.h"
#include "screen/field_entry.h"
#include "screen/list_browser.h"
#include "screen/questions.h"
#include "system/drive_services.h"
#include "system/file_search.h"
#include "tools/editor/editor.h"

namespace tuvo {
namespace {

// The column headings take row 4 and the double line row 5, so the first entry stands on row 6.
constexpr int kFirstRow = 6;
// One bar, the 12 characters of the name and the 31 characters of entry_columns make 44.
constexpr int kListWidth = 44;
constexpr int kRowsBesideTheList = 6;  // the page height is the screen rows less these
// Key positions count from 1 and Alt+C is the 12th key, so subtracting 11 turns Alt+C and F1 to F4
// into the sort keys 1 to 5.
constexpr std::size_t kSortKeyBase = 11;
// Subtracted from the scan code of a Ctrl+function key to get the key's number: Ctrl+F1 is 94 and
// gives 1, Ctrl+F10 is 103 and gives 10.
constexpr std::uint8_t kOperationBase = 93;
constexpr int kChangeDirectory = 5;
constexpr int kDestroy = 10;

std::string name12(const EntryFields& fields) {
    return {fields.name.begin(), fields.name.end()};
}

// Supplies the browser with line drawing, search characters and key handling for the file list.
// The browser passes on_key the position of a key in key_set, and the same position picks the
// handler in kKeys. Handlers change the shared file list and answer with a KeyResult that tells
// the browser whether to wait, repaint or end.
class FileListStyle : public LineStyle {
  public:
    FileListStyle(ProgramState& state, ExecutionContext& context)
        : state_(state), context_(context), list_(state.file_list) {
        // The scan codes are copied from kKeys rather than listed again, which keeps positions and
        // handlers in step.
        for (std::size_t i = 0; i < kKeys.size(); ++i)
            key_set_[i] = kKeys[i].scan_code;
    }

    void write_line(ListBrowser& browser, std::size_t index) override;
    void clear_rows(ListBrowser& browser, int row, int count) override {
        clear_list_rows(browser.screen(), row, count);
    }
    // The place of the name within an entry's text depends on the sort key. name_column counts
    // from 1, hence the subtraction.
    char search_character(std::size_t index) const override {
        return list_.entry(index).text[static_cast<std::size_t>(name_column(list_.sort_key()) - 1)];
    }
    KeyResult on_key(ListBrowser& browser, std::size_t position) override;

    // The scan codes of the keys, in the order that gives each its position.
    std::span<const std::uint8_t> key_set() const { return key_set_; }

    // Read by show_file_list_screen when the browse ends with left, so a handler must set it
    // before it returns KeyResult::leave.
    ListScreenOutcome left_by = ListScreenOutcome::done;

  private:
    using Handler = KeyResult (FileListStyle::*)(ListBrowser&, std::size_t position);
    struct KeyRow {
        std::uint8_t scan_code;
        Handler handler;
    };
    static const std::array<KeyRow, 26> kKeys;

    KeyResult move(ListBrowser& browser, std::size_t position);
    KeyResult mark(ListBrowser& browser, std::size_t position);
    KeyResult unmark(ListBrowser& browser, std::size_t position);
    KeyResult invert_marks(ListBrowser& browser, std::size_t position);
    KeyResult sort_by(ListBrowser& browser, std::size_t position);
    KeyResult reverse(ListBrowser& browser, std::size_t position);
    KeyResult next_marked(ListBrowser& browser, std::size_t position);
    KeyResult operate(ListBrowser& browser, std::size_t position);
    KeyResult short_view(ListBrowser& browser, std::size_t position);

    // An operation on the current file, by its number (the Ctrl+function key's number).
    using OperationHandler = KeyResult (FileListStyle::*)(ListBrowser&, FileTask&, int number);
    struct Operation {
        int number;
        OperationHandler run;
    };
    static const std::array<Operation, 6> kOperations;

    KeyResult view(ListBrowser& browser, FileTask& task, int number);
    KeyResult print(ListBrowser& browser, FileTask& task, int number);
    KeyResult edit(ListBrowser& browser, FileTask& task, int number);
    KeyResult search(ListBrowser& browser, FileTask& task, int number);
    KeyResult remove_file(ListBrowser& browser, FileTask& task, int number);
    KeyResult change_directory_to(ListBrowser& browser, const EntryFields& fields);
    void set_mark(ListBrowser& browser, bool marked);
    void write_totals(ListBrowser& browser);

    ProgramState& state_;
    ExecutionContext& context_;
    FileList& list_;
    // key_set returns a view of this array, so the style must live as long as the browser that
    // uses it.
    std::array<std::uint8_t, 26> key_set_{};
};

// The order matters. Alt+C and F1 to F4 must stay together at positions 12 to 16, because sort_by
// computes its key from the position; a row inserted before them also requires a change to
// kSortKeyBase. The other handlers use the row's scan code or ignore the position.
const std::array<FileListStyle::KeyRow, 26> FileListStyle::kKeys = {{
    {scan::kDown, &FileListStyle::move},
    {scan::kUp, &FileListStyle::move},
    {scan::kPgUp, &FileListStyle::move},
    {scan::kPgDn, &FileListStyle::move},
    {scan::kHome, &FileListStyle::move},
    {scan::kEnd, &FileListStyle::move},
    {scan::kLeft, &FileListStyle::move},
    {scan::kRight, &FileListStyle::move},
    {scan::kIns, &FileListStyle::mark},
    {scan::kDel, &FileListStyle::unmark},
    {scan::function_key(6), &FileListStyle::invert_marks},
    {scan::kAltC, &FileListStyle::sort_by},
    {scan::function_key(1), &FileListStyle::sort_by},
    {scan::function_key(2), &FileListStyle::sort_by},
    {scan::function_key(3), &FileListStyle::sort_by},
    {scan::function_key(4), &FileListStyle::sort_by},
    {scan::function_key(5), &FileListStyle::reverse},
    {scan::function_key(7), &FileListStyle::next_marked},
    {scan::ctrl_function_key(1), &FileListStyle::operate},
    {scan::ctrl_function_key(2), &FileListStyle::operate},
    {scan::ctrl_function_key(3), &FileListStyle::operate},
    {scan::ctrl_function_key(4), &FileListStyle::operate},
    {scan::ctrl_function_key(5), &FileListStyle::operate},
    {scan::ctrl_function_key(9), &FileListStyle::operate},
    {scan::ctrl_function_key(10), &FileListStyle::operate},
    {scan::function_key(8), &FileListStyle::short_view},
}};

// A marked entry shows its name in reverse; the bar before it and the columns after it stay
// normal.
void FileListStyle::write_line(ListBrowser& browser, std::size_t index) {
    Screen& screen = browser.screen();
    const EntryFields fields = list_.unpack(index);
    screen.write_raw("\xB3");
    screen.set_reverse(fields.mark == '1');
    screen.write_raw(name12(fields));
    screen.set_reverse(false);
    screen.write_raw(entry_columns(size_column(fields), display_date(fields.date),
                                   display_time(fields.time),
                                   std::string_view(fields.attributes.data(), kAttributeWidth)));
}

// The position counts from 1, the table from 0. The browser must pass a position from 1 to 26, as
// no range check is made.
KeyResult FileListStyle::on_key(ListBrowser& browser, std::size_t position) {
    const KeyRow& row = kKeys[position - 1];
    return (this->*row.handler)(browser, position);
}

KeyResult FileListStyle::move(ListBrowser& browser, std::size_t position) {
    return browser.movement(kKeys[position - 1].scan_code);
}

// The totals stand at screen column 62, outside the 44-column list, so the base window is entered
// before they are written.
void FileListStyle::write_totals(ListBrowser& browser) {
    browser.enter_base_window();
    write_list_totals(browser.screen(), list_.count(), list_.total_bytes(), list_.marked_count(),
                      list_.marked_bytes());
}

// An entry already in the wanted state is left alone, which saves the redraw of its line and of
// the totals.
void FileListStyle::set_mark(ListBrowser& browser, bool marked) {
    if (list_.marked(browser.current()) == marked) return;
    list_.set_mark(browser.current(), marked);
    browser.rewrite_current_line();
    write_totals(browser);
}

// The cursor moves down even when the entry was already marked, so that repeated Ins walks through
// the list; unmark does the same.
KeyResult FileListStyle::mark(ListBrowser& browser, std::size_t) {
    set_mark(browser, true);
    return browser.movement(scan::kDown);
}

KeyResult FileListStyle::unmark(ListBrowser& browser, std::size_t) {
    set_mark(browser, false);
    return browser.movement(scan::kDown);
}

// Changes the marks in the list alone and writes the totals once at the end; the repaint then
// shows the new marks on the page.
KeyResult FileListStyle::invert_marks(ListBrowser& browser, std::size_t) {
    for (std::size_t i = 1; i <= list_.count(); ++i)
        list_.set_mark(i, !list_.marked(i));
    write_totals(browser);
    return KeyResult::repaint;
}

// F2 is key 14 and gives sort key 3. Choosing the order already in use does nothing; otherwise the
// entries change places, so the browser restarts before the repaint.
KeyResult FileListStyle::sort_by(ListBrowser& browser, std::size_t position) {
    const auto key = static_cast<SortKey>(position - kSortKeyBase);
    if (key == list_.sort_key()) return KeyResult::wait;
    list_.resort(key);
    browser.restart();
    return KeyResult::repaint;
}

KeyResult FileListStyle::reverse(ListBrowser& browser, std::size_t) {
    list_.reverse();
    browser.restart();
    return KeyResult::repaint;
}

KeyResult FileListStyle::next_marked(ListBrowser& browser, std::size_t) {
    if (list_.marked_count() == 0) return KeyResult::wait;
    const std::size_t count = list_.count();
    for (std::size_t step = 1; step <= count; ++step) {
        // Walks round the list from the entry after the current one. With 5 entries and entry 4
        // current, the steps give 5, 1, 2, 3 and at last 4 itself, so a single marked entry is
        // found even when it is the current one.
        const std::size_t index = (browser.current() - 1 + step) % count + 1;
        if (!list_.marked(index)) continue;
        browser.show_from(index);
        return KeyResult::repaint;
    }
    return KeyResult::wait;
}

KeyResult FileListStyle::short_view(ListBrowser& browser, std::size_t) {
    Screen& screen = browser.screen();
    // Save area 3 holds the list screen while the short listing covers it. Restoring it brings the
    // list back unchanged, so the browser has nothing to repaint.
    screen.save(3);
    screen.set_tracking(true);
    screen.full_window();
    screen.clear_window();
    show_short_listing(state_, context_);
    // The prompt goes on the last screen row, and the listing stays up until a key is read.
    screen.move_to(1, screen.rows());
    write_continue_prompt(screen);
    screen.clear_to_eol();
    read_raw_key(screen, state_.keyboard);
    screen.restore(3);
    screen.set_tracking(false);
    return KeyResult::wait;
}

// Looked up by number, not by position. Ctrl+F5 has no row, because operate handles it before the
// lookup; delete and destroy share a handler, which tells them apart by the number.
const std::array<FileListStyle::Operation, 6> FileListStyle::kOperations = {{
    {1, &FileListStyle::view},
    {2, &FileListStyle::print},
    {3, &FileListStyle::edit},
    {4, &FileListStyle::search},
    {9, &FileListStyle::remove_file},
    {10, &FileListStyle::remove_file},
}};

// Filters the request before any task is built: single-file mode must be on, a volume label takes
// no operation, and a directory accepts Ctrl+F5 alone. What is refused returns wait and leaves the
// screen as it was.
KeyResult FileListStyle::operate(ListBrowser& browser, std::size_t position) {
    if (!context_.single_file) return KeyResult::wait;
    const int number = kKeys[position - 1].scan_code - kOperationBase;
    const EntryFields fields = list_.unpack(browser.current());
    if (fields.kind == kKindLabel) return KeyResult::wait;
    // This test comes before the general refusal of directories, since changing directory is the
    // one operation meant for them.
    if (number == kChangeDirectory) {
        return fields.kind == kKindDirectory ? change_directory_to(browser, fields)
                                             : KeyResult::wait;
    }
    if (fields.kind == kKindDirectory) return KeyResult::wait;
    const auto found =
        std::find_if(kOperations.begin(), kOperations.end(),
                     [&](const Operation& operation) { return operation.number == number; });
    if (found == kOperations.end()) return KeyResult::wait;
    // Set on the context, not just on this task, and not put back when the operation ends.
    context_.warnings_off = true;
    FileTask task(
        state_, context_,
        current_file(state_, browser.current(), context_.input_drive, context_.input_path));
    task.single_file = true;
    task.no_warning = true;
    // Tracking is on while the operation runs. The base window and the tracking state are put back
    // here for whichever handler ran, so the handlers need not do it.
    browser.screen().set_tracking(true);
    const KeyResult result = (this->*found->run)(browser, task, number);
    browser.enter_base_window();
    browser.screen().set_tracking(false);
    return result;
}

KeyResult FileListStyle::view(ListBrowser&, FileTask& task, int) {
    // The file is opened before the screen is touched, so a failed open needs no restore.
    const auto file = open_current_file(task);
    if (!file) return KeyResult::wait;
    Screen& screen = state_.screen;
    screen.save(3);
    screen.full_window();
    screen.clear_window();
    view_open_file(task, *file, ViewerForm::file_list);
    screen.restore(3);
    return KeyResult::wait;
}

// Prints from a pop-up box over the saved list. The printer session opens after the box is drawn,
// and its problem text is what the user sees when printing fails.
KeyResult FileListStyle::print(ListBrowser&, FileTask& task, int) {
    const auto file = open_current_file(task);
    if (!file) return KeyResult::wait;
    Screen& screen = state_.screen;
    screen.save(3);
    screen.draw_box(kPopUpBox);
    screen.write("Printing");
    screen.newline();
    screen.write(task.file.full_specification());
    PrinterSession session(state_);
    platform::Printer* printer = session.printer();
    PrintCommandState answers;
    bool printed = printer != nullptr;
    if (printed) {
        // A printer failure is handed to the session and close is skipped. With another outcome
        // the session is closed, and a close that fails also counts as not printed.
        const PrintOutcome outcome = print_open_file(task, *file, *printer, answers);
        if (outcome.end == PrintOutcome::End::printer_failed) session.failed(outcome.status);
        printed = outcome.end != PrintOutcome::End::printer_failed && session.close();
    }
    if (!printed) {
        // Why nothing was printed stays in the box until a key is pressed.
        screen.move_to(1, 1);
        screen.clear_window();
        screen.write(session.problem());
        screen.move_to(1, screen.window_height());
        write_continue_prompt(screen);
        read_raw_key(screen, state_.keyboard);
    }
    screen.restore(3);
    return KeyResult::wait;
}

// The entry is read from the directory again after the edit: the file may have a new
// size, date and time, and the totals follow.
KeyResult FileListStyle::edit(ListBrowser& browser, FileTask& task, int) {
    const auto location = locate_current(task);
    // The editor is opened for a file that exists; otherwise the entry is left as it is.
    if (!location || !location->exists()) return KeyResult::wait;
    edit_listed_file(state_, *location);
    const std::string name12 = task.file.name12();
    // The search takes the name as 11 characters: 8 for the name and 3 for the extension. Leaving
    // out the character at index 8 of the 12-character form joins the two, so "README  " and "TXT"
    // become "README  TXT".
    RecordSearch search(state_.drives, task.file.drive, name12.substr(0, 8) + name12.substr(9));
    // The entry keeps its kind, while its other fields and its byte count come from the directory.
    // When the search finds nothing, the old entry stays.
    if (const std::optional<DirectoryHit> hit = search.next()) {
        const std::size_t index = browser.current();
        list_.refresh(index, entry_fields(*hit, list_.unpack(index).kind), hit->record.bytes);
    }
    write_totals(browser);
    return KeyResult::repaint;
}

KeyResult FileListStyle::search(ListBrowser&, FileTask& task, int) {
    search_file_from_list(state_, context_, task.file);
    return KeyResult::wait;
}

// The entry leaves the list when delete_current_file reports the file gone; a refused or failed
// deletion returns wait and keeps it.
KeyResult FileListStyle::remove_file(ListBrowser& browser, FileTask& task, int number) {
    delete_current_file(task, number == kDestroy);
    if (!task.done) return KeyResult::wait;
    list_.remove(browser.current());
    // An empty list has no current entry to show, so the browse ends as done.
    if (list_.count() == 0) return KeyResult::done;
    // The browser holds its own entry count, which must follow the list before the repaint.
    browser.set_entry_count(list_.count());
    write_totals(browser);
    return KeyResult::repaint;
}

// Ctrl+F5: the directory becomes current and the main loop lists it into this frame.
KeyResult FileListStyle::change_directory_to(ListBrowser&, const EntryFields& fields) {
    const std::string name = name12(fields);
    std::string target;
    // An entry whose name begins with a dot leads to the parent directory.
    if (name.front() == '.') {
        target = "..";
    } else {
        const auto dos_name = platform::DosName::from_normalized(name);
        if (!dos_name) return KeyResult::wait;
        target = dos_name->plain();
    }
    const char drive = context_.input_drive;
    // Nothing in the loop state has been touched yet, so a failed change leaves the list as it
    // was.
    if (state_.drives.change_directory(drive, target) != platform::DosStatus::ok)
        return KeyResult::wait;
    // The new directory stays current when the command puts its directories back.
    context_.input_directory_saved = state_.drives.current_directory(drive);
    // Ends the current command and hands the main loop a new input line, such as C:/LD for drive
    // C, to be read from its start. The kept-frame flag makes the next file-list screen reuse the
    // frame already on the display.
    context_.quit = true;
    state_.loop.input_line = std::string(1, drive) + ":/LD";
    state_.loop.scan = 0;
    state_.loop.resume = LoopStep::split_input_line;
    state_.keep_file_list_frame = true;
    left_by = ListScreenOutcome::relisted;
    return KeyResult::leave;
}

}  // namespace

// Prepares the frame and totals, then runs the browser over the list until a key handler or the
// browser ends it. The list must be filled beforehand, because its count and totals are read at
// once.
ListScreenOutcome show_file_list_screen(ProgramState& state, ExecutionContext& context) {
    Screen& screen = state.screen;
    FileList& list = state.file_list;
    const std::string file_spec =
        full_file_specification(context.input_drive, context.input_path,
                                context.input.name_pattern + "." + context.input.extension_pattern);
    screen.set_tracking(false);
    // After Ctrl+F5 the frame is still on the display, so the title and totals are all that is
    // rewritten before the browser runs.
    if (state.keep_file_list_frame) {
        write_frame_title(screen, context.parse.op_name, file_spec);
        write_list_totals(screen, list.count(), list.total_bytes(), list.marked_count(),
                          list.marked_bytes());
    } else {
        print_screen_before_list_in_pipe_run(screen, state.keyboard);
        screen.save(1);
        screen.save(2);
        // The frame is drawn into save area 2, out of sight, and the restore below shows it in one
        // go. Output must be directed back to the display before that restore.
        screen.direct_to(2);
        draw_file_list_frame(screen, context.parse.op_name, file_spec, context.single_file);
        write_list_totals(screen, list.count(), list.total_bytes(), list.marked_count(),
                          list.marked_bytes());
        screen.direct_to_display();
        screen.restore(2);
    }
    // The flag holds for one screen; without this reset a later listing would expect a frame that
    // may no longer be there.
    state.keep_file_list_frame = false;
    screen.full_window();

    // The style is declared before the browser, so it is destroyed after it; the layout's key set
    // and the browser both refer to it.
    FileListStyle style(state, context);
    BrowserLayout layout;
    layout.key_set = style.key_set();
    layout.first_row = kFirstRow;
    layout.width = kListWidth;
    // A 25-line screen gives 19 rows, 6 to 24, and a 43-line screen 37 rows, 6 to 42, which leaves
    // the last row for the bottom border.
    layout.page_height = screen.rows() - kRowsBesideTheList;
    layout.entry_count = list.count();
    ListBrowser browser(screen, state.keyboard, style, layout);
    switch (browser.browse()) {
        case BrowseResult::done:
            return ListScreenOutcome::done;
        case BrowseResult::cancelled:
            return ListScreenOutcome::cancelled;
        case BrowseResult::left:
            return style.left_by;
    }
    return ListScreenOutcome::done;
}

}  // namespace tuvo
