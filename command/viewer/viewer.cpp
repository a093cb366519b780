// The file viewer: the reading loop with its page table, continuous and page
// modes, the status line and its keys, the text search, the line-number jump,
// the sideways view and the key summary of F10.
#include "command/viewer/viewer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <string_view>
#include <thread>

#include "command/viewer/page_table.h"
#include "files/text_scan.h"
#include "platform/text.h"
#include "screen/box_descriptor.h"
#include "screen/field_entry.h"
#include "screen/questions.h"

namespace tuvo {
namespace {

// Shows one text file on the screen for each call of view_file. Viewer::run draws the first page
// or scrolls, then prompt loops: it shows the status line, reads a key and calls that key's
// method, until a step other than Step::prompt comes back. Page moves go through show_page and
// go_to_page, which place the reader by the page table, and then through read_line and show_line.
// The reader's position, line_no_ and page_start_ must move together, since page numbers, table
// entries and the address shown are worked out from them. Speed and search text are kept in the
// caller's ViewerState.
constexpr int kViewWidth = 80;
constexpr int kSideStep = 20;
constexpr int kLeftmost = 1;
// Puts columns 81 to 160 in view; four steps of 20 lead there from column 1.
constexpr int kRightmost = 81;
constexpr int kEndOfFileColumn = 65;
constexpr std::int64_t kMicrosecondsPerStep = 10;
// What a line cost on the PC display TUVO was made for (writing it and scrolling the
// window): a terminal draws one far faster, and scrolling would run by too fast to read.
constexpr std::int64_t kDisplayLineMicroseconds = 5000;
constexpr auto kScrollFlushInterval = std::chrono::milliseconds(15);
constexpr std::size_t kSearchCapacity = 40;
constexpr std::size_t kLineNumberDigits = 9;
// Asks for the last page without knowing its number: show_page clamps it once the end is known,
// and until then go_to_page runs to the end looking for it.
constexpr std::uint64_t kBeyondEveryPage = std::numeric_limits<std::uint64_t>::max();
// How many stretches of pages one pass over the file marks at most.
constexpr std::size_t kStretchesAtOnce = 256;

// The key summary: a double frame at column 63, row 1, 20 rows by 18 columns,
// its interior left as the current window.
constexpr std::string_view kHelpFrame = "630120180701";
constexpr int kHelpFrameColumn = 63;
constexpr int kHelpFrameWidth = 18;
constexpr std::array<std::string_view, 18> kHelpLines = {
    " PgUp \xB3 PgDn",
    " Home \xB3 End",
    "",
    "   \x19 - down 1",
    "   \x1B   \xB3   \x1A",
    "  Ctl\x1B \xB3 Ctl\x1A",
    "",
    " SPC-start/stop",
    "  H)igh speed",
    "  L)ow speed",
    "  F)aster",
    "  S)lower",
    "",
    " line (N)umber",
    " show (A)ddress",
    " T)ext search",
    "   Esc - done",
    "    ^C - quit",
};
struct HelpTitle {
    int row;
    std::string_view text;
};
constexpr HelpTitle kHelpTopTitle = {1, " Page "};
constexpr int kHelpTopTitleColumn = 69;
// Rows of the whole screen, one more than inside the frame: the empty third, seventh and
// thirteenth help lines fall on rows 4, 8 and 14, where these go.
constexpr std::array<HelpTitle, 3> kHelpDividers = {{
    {4, " Move "},
    {8, " Continuous "},
    {14, " Other "},
}};
constexpr int kFactsColumn = 50;

// The keys that change the speed of continuous scrolling.
struct SpeedKey {
    std::uint8_t key;
    int (*adjust)(int speed);
};
// A higher speed value means a longer delay. F leaves a value below one step alone, so that it
// cannot turn a positive speed negative; S has no upper bound. The letters are capitals because
// adjusted_speed compares them with the typed key in upper case.
constexpr std::array<SpeedKey, 4> kSpeedKeys = {{
    {'H', [](int) { return ViewerState::kFastest; }},
    {'L', [](int) { return ViewerState::kSlow; }},
    {'F',
     [](int speed) { return speed < ViewerState::kStep ? speed : speed - ViewerState::kStep; }},
    {'S', [](int speed) { return speed + ViewerState::kStep; }},
}};

enum class Step { prompt, done, quit };
enum class Mode { continuous, page };

class Viewer {
  public:
    Viewer(ViewerIo& io, const ViewRequest& request, ViewerState& state)
        : io_(io),
          screen_(io.screen),
          request_(request),
          state_(state),
          page_length_(static_cast<std::uint64_t>(request.page_length > 0 ? request.page_length
                                                                          : io.screen.rows() - 1)),
          reader_(request.file, io.buffer, request.start, request.utf8),
          table_(request.start),
          page_start_(request.start) {}

    ViewOutcome run();

  private:
    struct PromptKey {
        Key key;
        Step (Viewer::*action)(bool at_end);
    };
    static const std::array<PromptKey, 16> kPromptKeys;

    // --- lines and pages ---
    std::uint64_t page_of(std::uint64_t line) const {
        return line == 0 ? 1 : (line - 1) / page_length_ + 1;
    }
    std::uint64_t current_page() const { return page_of(line_no_); }
    bool read_line(std::string& raw);
    void note_end();
    bool at_end();
    bool go_to_page(std::uint64_t page);

    // --- the screen ---
    int text_rows() const { return screen_.rows() - 1; }
    void enter_text_window();
    void leave_text_window();
    void clear_text_window();
    void clear_below_cursor();
    std::string_view visible_part(const std::string& expanded) const;
    void show_line(const std::string& raw, bool bright);
    void show_status(bool at_end);
    void erase_status();
    void show_please_wait();
    void begin_question(std::string_view question);
    void flush_if_due();
    void show_help();

    // --- what the user sees happen ---
    Step show_page(std::uint64_t page, std::uint64_t bright_line = 0);
    Step show_rest_of_page(std::uint64_t page);
    Step scroll();
    Step prompt(Step step);
    void print_every_line();

    // --- the keys of the prompt ---
    Step go_on_scrolling(bool at_end);
    Step done(bool at_end);
    Step quit(bool at_end);
    Step show_address(bool at_end);
    Step search(bool at_end);
    Step jump_to_line(bool at_end);
    Step next_page(bool at_end);
    Step one_more_line(bool at_end);
    Step previous_page(bool at_end);
    Step first_page(bool at_end);
    Step last_page(bool at_end);
    Step shift_left(bool at_end);
    Step shift_right(bool at_end);
    Step leftmost(bool at_end);
    Step rightmost(bool at_end);
    Step help(bool at_end);
    Step shift_to(int left);

    ViewerIo& io_;
    Screen& screen_;
    const ViewRequest& request_;
    ViewerState& state_;
    // Without a page length a page is the rows above the status line. It is fixed for the viewer's
    // life because the entries of table_ are only right for one page length.
    const std::uint64_t page_length_;
    TextReader reader_;
    PageTable table_;
    std::uint64_t line_no_ = 0;      // the last line read
    std::uint64_t page_start_;       // where the page of that line begins
    std::uint64_t bright_line_ = 0;  // the target of a search or jump, 0 for none
    int left_ = kLeftmost;
    Mode mode_ = Mode::page;
    bool at_page_top_ = true;  // the next line is the first of a page: no new line before it
    // While this is false the cursor belongs to the status line or a box, and text_col_ and
    // text_row_ keep the place where the text goes on.
    bool in_text_window_ = false;
    int text_col_ = 1;
    int text_row_ = 1;
    std::chrono::steady_clock::time_point last_flush_{};
};

const std::array<Viewer::PromptKey, 16> Viewer::kPromptKeys = {{
    {Key::character(' '), &Viewer::go_on_scrolling},
    {Key::character(ascii::kEsc), &Viewer::done},
    {Key::character(ascii::kCtrlC), &Viewer::quit},
    {Key::character('A'), &Viewer::show_address},
    {Key::character('T'), &Viewer::search},
    {Key::character('N'), &Viewer::jump_to_line},
    {Key::ext(scan::kPgDn), &Viewer::next_page},
    {Key::ext(scan::kDown), &Viewer::one_more_line},
    {Key::ext(scan::kPgUp), &Viewer::previous_page},
    {Key::ext(scan::kHome), &Viewer::first_page},
    {Key::ext(scan::kEnd), &Viewer::last_page},
    {Key::ext(scan::kLeft), &Viewer::shift_left},
    {Key::ext(scan::kRight), &Viewer::shift_right},
    {Key::ext(scan::kCtrlLeft), &Viewer::leftmost},
    {Key::ext(scan::kCtrlRight), &Viewer::rightmost},
    {Key::ext(scan::kF10), &Viewer::help},
}};

ViewOutcome Viewer::run() {
    if (request_.form == ViewerForm::command && io_.backend.pipe_run()) {
        print_every_line();
        return ViewOutcome::done;
    }
    screen_.full_window();
    if (request_.form == ViewerForm::popup) {
        screen_.clear_window();
        text_row_ = 1;
    } else {
        // The screen moves up one line, so that the status line has the last row
        // and the file's lines appear at the bottom of the text window.
        screen_.move_to(1, screen_.rows());
        screen_.line_feed();
        text_row_ = text_rows();
    }
    text_col_ = 1;
    at_page_top_ = true;
    const bool page_mode = request_.form != ViewerForm::command || request_.page_length > 0;
    const Step step = prompt(page_mode ? show_rest_of_page(1) : scroll());
    leave_text_window();
    return step == Step::quit ? ViewOutcome::quit : ViewOutcome::done;
}

// --- lines and pages -------------------------------------------------------------

bool Viewer::read_line(std::string& raw) {
    const std::uint64_t position = reader_.position();
    if (!reader_.next_line(raw)) {
        note_end();
        return false;
    }
    ++line_no_;
    if ((line_no_ - 1) % page_length_ == 0) {
        page_start_ = position;
        table_.record(page_of(line_no_), position);
    }
    return true;
}

void Viewer::note_end() {
    // line_no_ is the number of lines read up to the end, 0 for an empty file, whose last page is
    // then 1. The first end found stands.
    if (!table_.last_page()) table_.close(page_of(line_no_));
}

bool Viewer::at_end() {
    if (reader_.more()) return false;
    note_end();
    return true;
}

// Puts the reader at the first line of a page and the line count just before it.
// False when the file ends first.
bool Viewer::go_to_page(std::uint64_t page) {
    const PageTable::Entry entry = table_.nearest(page);
    reader_.seek(entry.position);
    line_no_ = (entry.page - 1) * page_length_;
    page_start_ = entry.position;
    if (entry.page == page) return true;
    if (page > table_.known_pages()) show_please_wait();
    // The pages between two entries of the table are passed over as one stretch, and
    // many stretches in one pass that marks where each ends. An entry page is then
    // recorded; the table, which may halve as it fills, ignores any other.
    std::array<std::uint64_t, kStretchesAtOnce> marks;
    for (std::uint64_t from = entry.page; from < page;) {
        // With a stride of 4, from page 5 to page 30: first_to is 9, and (30 - 9) / 4 + 1 = 6
        // stretches end at pages 9, 13, 17, 21, 25 and 29. The next turn starts at 29, where the
        // wanted page comes before entry page 33, and one stretch of a single page reaches 30.
        const std::uint64_t first_to = std::min(page, table_.next_entry_page(from));
        // Copied because record() may halve the table below and double its stride, while the marks
        // of this pass lie the old distance apart.
        const std::uint64_t stride = table_.stride();
        const auto stretches = static_cast<std::size_t>(
            std::min<std::uint64_t>(marks.size(), (page - first_to) / stride + 1));
        const TextReader::LinePass pass =
            reader_.skip_lines((first_to - from) * page_length_, stride * page_length_,
                               std::span<std::uint64_t>(marks.data(), stretches));
        line_no_ += pass.lines;
        for (std::size_t i = 0; i < pass.marks; ++i) {
            from = first_to + i * stride;
            page_start_ = marks[i];
            table_.record(from, page_start_);
        }
        // Fewer marks than asked for means the file ended first. line_no_ then holds its last
        // line: 48 lines at 24 a page make no mark for page 3 and leave page 2 as the last.
        if (pass.marks < stretches) {
            table_.pass(page_of(line_no_));
            note_end();
            return false;
        }
    }
    return true;
}

// --- the screen ----------------------------------------------------------------------

void Viewer::enter_text_window() {
    if (in_text_window_) return;
    screen_.full_window();
    screen_.open_window_at(1, 1, kViewWidth, text_rows());
    screen_.move_to(text_col_, text_row_);
    in_text_window_ = true;
}

void Viewer::leave_text_window() {
    if (!in_text_window_) return;
    text_col_ = screen_.col();
    text_row_ = screen_.row();
    screen_.full_window();
    in_text_window_ = false;
}

void Viewer::clear_text_window() {
    enter_text_window();
    screen_.clear_window();
    at_page_top_ = true;
}

void Viewer::clear_below_cursor() {
    enter_text_window();
    const int col = screen_.col();
    const int row = screen_.row();
    if (row < screen_.window_height()) {
        screen_.move_to(1, row + 1);
        screen_.clear_to_end_of_window();
        screen_.move_to(col, row);
    }
}

// Columns L to L + 79 of an expanded line, without trailing blanks.
std::string_view Viewer::visible_part(const std::string& expanded) const {
    // The result points into expanded, which must outlive it. substr() throws for a start past the
    // end, so a line of left_ - 1 characters or fewer gives an empty view; with left_ at 21 the
    // view takes indexes 20 to 99.
    std::string_view view;
    if (static_cast<std::size_t>(left_ - 1) < expanded.size())
        view = std::string_view(expanded).substr(static_cast<std::size_t>(left_ - 1), kViewWidth);
    const auto last = view.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : view.substr(0, last + 1);
}

void Viewer::show_line(const std::string& raw, bool bright) {
    enter_text_window();
    const std::string expanded = expand_tabs(raw);
    const std::string_view view = visible_part(expanded);
    // The line break comes before the text and not after it, so that the last row of the window
    // holds a line and not a blank.
    if (!at_page_top_) screen_.newline();
    at_page_top_ = false;
    screen_.set_bright(bright);
    screen_.write_raw(view);
    screen_.set_bright(false);
    // The first line of a page may land on a row that still holds other text.
    if (view.size() < static_cast<std::size_t>(kViewWidth)) screen_.clear_to_eol();
}

void Viewer::show_status(bool end) {
    // Must come before leave_text_window(): the other way round, clearing would open the text
    // window again and the status line would be written inside it.
    clear_below_cursor();
    leave_text_window();
    screen_.move_to(1, screen_.rows());
    screen_.set_reverse(true);
    screen_.write(" ");
    screen_.write(request_.name);
    screen_.write("    Line ");
    screen_.write(std::to_string(line_no_));
    screen_.write("    ");
    screen_.write("F10 Help");
    screen_.set_reverse(false);
    screen_.clear_to_eol();
    if (end) {
        screen_.move_to(kEndOfFileColumn, screen_.rows());
        screen_.set_reverse(true);
        screen_.write("* End of File *");
        screen_.set_reverse(false);
    }
}

void Viewer::erase_status() {
    leave_text_window();
    screen_.move_to(1, screen_.rows());
    screen_.clear_to_eol();
}

void Viewer::show_please_wait() {
    erase_status();
    screen_.set_reverse(true);
    screen_.write(" Please wait ");
    screen_.set_reverse(false);
    // The pass over the file that follows reads no key and draws nothing, so the message has to be
    // sent to the display now.
    io_.backend.flush(screen_);
}

void Viewer::begin_question(std::string_view question) {
    erase_status();
    // Reverse stays on when this returns, so that search can add the previous text to the bar; the
    // caller switches it off.
    screen_.set_reverse(true);
    screen_.write(" ");
    screen_.write(question);
}

void Viewer::flush_if_due() {
    const auto now = std::chrono::steady_clock::now();
    // Lines drawn within 15 ms of the last flush wait for a later one, so fast scrolling does not
    // pay for a flush on each line.
    if (now - last_flush_ < kScrollFlushInterval) return;
    io_.backend.flush(screen_);
    last_flush_ = now;
}

void Viewer::show_help() {
    leave_text_window();
    screen_.save(4);
    screen_.set_colour(request_.menu_fg, request_.menu_bg);
    screen_.draw_box(kHelpFrame);
    for (std::size_t i = 0; i < kHelpLines.size(); ++i) {
        screen_.move_to(1, static_cast<int>(i) + 1);
        screen_.write_raw(kHelpLines[i]);
    }
    // The dividers are placed by screen rows, so the window inside the frame has to be left first.
    screen_.full_window();
    for (const HelpTitle& divider : kHelpDividers) {
        screen_.draw_line(line_descriptor(
            {.column = 63, .row = divider.row, .length = 18, .style = 3, .horizontal = true}));
    }
    screen_.set_reverse(true);
    screen_.move_to(kHelpTopTitleColumn, kHelpTopTitle.row);
    screen_.write(kHelpTopTitle.text);
    for (const HelpTitle& divider : kHelpDividers) {
        const int width = static_cast<int>(divider.text.size());
        // Centres the title in the frame: " Move " is 6 wide, so it starts at 63 + (18 - 6) / 2 =
        // 69.
        screen_.move_to(kHelpFrameColumn + (kHelpFrameWidth - width) / 2, divider.row);
        screen_.write(divider.text);
    }
    if (request_.form != ViewerForm::popup) {
        const int row = screen_.rows() - 1;
        screen_.move_to(1, row);
        screen_.clear_to_eol();
        screen_.write(" ");
        screen_.write(request_.name);
        std::string facts = right_aligned(request_.facts.size, 8) + " bytes  " +
                            request_.facts.date + " " + request_.facts.time;
        // Facts of up to 30 characters start at column 50; 35 characters start at 45, so that they
        // end at column 79.
        const int column =
            std::max(1, std::min(kFactsColumn, kViewWidth - static_cast<int>(facts.size())));
        screen_.move_to(column, row);
        screen_.write(facts);
    }
    screen_.move_to(1, screen_.rows());
    screen_.write(kContinuePrompt);
    screen_.set_reverse(false);
    screen_.clear_to_eol();
    read_raw_key(screen_, io_.keyboard);
    screen_.restore(4);
}

// --- what the user sees happen ----------------------------------------------------------

Step Viewer::show_page(std::uint64_t page, std::uint64_t bright_line) {
    if (const auto last = table_.last_page(); last && page > *last) page = *last;
    clear_text_window();
    // In a file of 5 pages whose end is not yet known, a request for page 9 fails here, but the
    // pass has noted the last page, and the second call reaches page 5.
    if (!go_to_page(page)) {
        page = table_.last_page().value_or(1);
        // A page that cannot be reached ends the file's display.
        if (!go_to_page(page)) return Step::done;
    }
    // Plain page moves pass 0 and so drop the highlight of an earlier search or jump.
    bright_line_ = bright_line;
    return show_rest_of_page(page);
}

Step Viewer::show_rest_of_page(std::uint64_t page) {
    mode_ = Mode::page;
    std::string raw;
    while (line_no_ < page * page_length_ && read_line(raw))
        show_line(raw, line_no_ == bright_line_);
    return Step::prompt;
}

Step Viewer::scroll() {
    mode_ = Mode::continuous;
    erase_status();
    std::string raw;
    for (;;) {
        if (!read_line(raw)) return Step::prompt;
        show_line(raw, line_no_ == bright_line_);
        flush_if_due();
        if (const auto delay = line_delay_microseconds(state_.speed, io_.backend.interactive());
            delay > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(delay));
        // Takes the waiting keys one after another, so that several presses of F or S count before
        // the next line is drawn.
        for (;;) {
            const auto key = io_.keyboard.poll();
            if (!key) break;
            if (key->is(ascii::kCtrlS)) {
                io_.keyboard.wait();
                break;
            }
            if (key->is(ascii::kCtrlC)) return quit(false);
            // An extended key has a scan code, which could equal a speed letter, so it is not
            // looked up. A key without a speed stops the scrolling and is used up by that: the
            // prompt waits for a new one.
            const auto speed =
                key->extended ? std::nullopt : adjusted_speed(state_.speed, key->code);
            if (!speed) return Step::prompt;
            state_.speed = *speed;
        }
    }
}

// A pipe run: each line of the file once, where the output goes on, with no
// window, no padding rows, no status line and no wait.
void Viewer::print_every_line() {
    std::string raw;
    while (read_line(raw)) {
        // The expanded line is a temporary that lives until the end of this statement, which is as
        // long as the view into it is needed.
        screen_.write_raw(visible_part(expand_tabs(raw)));
        screen_.newline();
    }
}

Step Viewer::prompt(Step step) {
    while (step == Step::prompt) {
        const bool end = at_end();
        show_status(end);
        const Key key = read_raw_key(screen_, io_.keyboard);
        const Key wanted = key.extended ? key : Key::character(upper(key.code));
        const auto found = std::find_if(kPromptKeys.begin(), kPromptKeys.end(),
                                        [&](const PromptKey& k) { return k.key == wanted; });
        if (found != kPromptKeys.end()) {
            step = (this->*found->action)(end);
        } else if (!key.extended) {
            // Any other character goes on scrolling; any other extended key is ignored.
            step = go_on_scrolling(end);
        }
    }
    return step;
}

// --- the keys of the prompt --------------------------------------------------------------

Step Viewer::go_on_scrolling(bool end) {
    return end ? Step::prompt : scroll();
}

Step Viewer::done(bool) {
    erase_status();
    return Step::done;
}

Step Viewer::quit(bool) {
    erase_status();
    return request_.form == ViewerForm::command ? Step::quit : Step::done;
}

Step Viewer::show_address(bool) {
    enter_text_window();
    if (!at_page_top_) screen_.newline();
    at_page_top_ = false;
    // page_start_ belongs to the page of the last line read. The message takes a row of the text
    // window but leaves line_no_ alone, so reading goes on with the line that was due.
    const std::uint64_t address = line_no_ == 0 ? request_.start : page_start_;
    screen_.set_reverse(true);
    screen_.write(" First line's /EF file address = ");
    screen_.write(std::to_string(address));
    screen_.set_reverse(false);
    return Step::prompt;
}

Step Viewer::search(bool) {
    begin_question("Search for: ");
    screen_.write(state_.search_text);
    screen_.set_reverse(false);
    const FieldResult answer =
        field_entry(screen_, io_.keyboard, kSearchCapacity, KeyTraps().trap(ascii::kEsc));
    if (answer.end == FieldResult::End::trapped) return Step::prompt;
    if (!answer.text.empty()) state_.search_text = answer.text;
    if (state_.search_text.empty()) return Step::prompt;

    // The search starts at the first line of the current page, so a match already in view is found
    // again. The read_line calls also record page positions on the way, which keeps the way back
    // to the match short.
    const std::uint64_t page = current_page();
    clear_text_window();
    if (!go_to_page(page)) return show_page(page);
    const SearchPattern pattern(state_.search_text);
    // A file not read as UTF-8 is searched for the text in both its forms.
    const SearchPattern* utf8_form = request_.utf8 ? nullptr : pattern.utf8_form();
    std::string raw;
    while (read_line(raw)) {
        if (pattern.found_in(raw) || (utf8_form != nullptr && utf8_form->found_in(raw))) {
            const std::uint64_t found = line_no_;
            return show_page(page_of(found), found);
        }
    }
    return show_page(kBeyondEveryPage);
}

Step Viewer::jump_to_line(bool) {
    begin_question("Line number: ");
    screen_.set_reverse(false);
    const NumberResult answer = number_entry(screen_, io_.keyboard, kLineNumberDigits, 0);
    if (answer.value < 1) return Step::prompt;
    const auto line = static_cast<std::uint64_t>(answer.value);
    return show_page(page_of(line), line);
}

Step Viewer::next_page(bool end) {
    return end ? Step::prompt : show_page(current_page() + 1);
}

Step Viewer::one_more_line(bool end) {
    if (end) return Step::prompt;
    std::string raw;
    if (read_line(raw)) show_line(raw, false);
    return Step::prompt;
}

Step Viewer::previous_page(bool) {
    const std::uint64_t page = current_page();
    return page == 1 ? Step::prompt : show_page(page - 1);
}

Step Viewer::first_page(bool) {
    return show_page(1);
}

Step Viewer::last_page(bool) {
    // Looked for before show_page clears the window, so the old page stays in view above the wait
    // message. The result is not needed: what counts is that the last page is noted.
    if (!table_.last_page()) go_to_page(kBeyondEveryPage);
    return show_page(kBeyondEveryPage);
}

Step Viewer::shift_to(int left) {
    // From 1, a step left gives -19 and is held at 1; with no change the page is not redrawn.
    left = std::clamp(left, kLeftmost, kRightmost);
    if (left == left_) return Step::prompt;
    left_ = left;
    // The highlight is passed along, as show_page would otherwise reset it.
    return show_page(current_page(), bright_line_);
}

Step Viewer::shift_left(bool) {
    return shift_to(left_ - kSideStep);
}

Step Viewer::shift_right(bool) {
    return shift_to(left_ + kSideStep);
}

Step Viewer::leftmost(bool) {
    return shift_to(kLeftmost);
}

Step Viewer::rightmost(bool) {
    return shift_to(kRightmost);
}

Step Viewer::help(bool) {
    show_help();
    return Step::prompt;
}

}  // namespace

std::int64_t line_delay_microseconds(int speed, bool on_terminal) {
    // Speed 20 gives 200 microseconds, and 5200 on a terminal; a negative speed counts as 0.
    return static_cast<std::int64_t>(std::max(speed, 0)) * kMicrosecondsPerStep +
           (on_terminal ? kDisplayLineMicroseconds : 0);
}

std::optional<int> adjusted_speed(int speed, std::uint8_t key) {
    const auto found = std::find_if(kSpeedKeys.begin(), kSpeedKeys.end(),
                                    [&](const SpeedKey& k) { return k.key == upper(key); });
    // An empty result tells scroll() that the key is not about speed and should stop it.
    if (found == kSpeedKeys.end()) return std::nullopt;
    return found->adjust(speed);
}

ViewOutcome view_file(ViewerIo& io, const ViewRequest& request, ViewerState& state) {
    Viewer viewer(io, request, state);
    return viewer.run();
}

}  // namespace tuvo
