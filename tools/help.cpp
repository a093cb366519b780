// The help viewer over the help file: the file found by the program-file
// locator, a topic shown by the viewer in its pop-up form with the topic's
// title on the status line, and the topic list with its key legend, browsed
// in the list browser; Ins or Enter shows the topic under the cursor and comes back to
// the list where it was.
#include "tools/help.h"

#include <array>
#include <string_view>

#include "command/viewer/open_file_source.h"
#include "command/viewer/viewer.h"
#include "command/vocabulary/messages.h"
#include "screen/list_browser.h"
#include "screen/questions.h"
#include "system/program_files.h"
#include "tools/help_file.h"

namespace tuvo {
namespace {

constexpr std::string_view kHelpFileName = "TUVO.HLP";
constexpr int kSaveArea = 3;

// The key legend: a double frame at column 65, its interior the window.
constexpr std::string_view kLegendFrame = "650110160701";
constexpr std::array<std::string_view, 8> kLegend = {
    " Home\xB3 End", " PgUp\xB3 PgDn",       "    \x18\xB3\x19", "    \x1B\xB3\x1A",
    " 1st letter",   " Ins/\x11\xD9 select", " Esc - done",      "  ^C - quit",
};

// The list: a double frame from column 1 to 42, the titles from row 2.
constexpr std::string_view kListFrameColumns = "0101";
constexpr std::string_view kListFrameRest = "4207";
constexpr int kListFirstRow = 2;
// A line is the frame's bar, a blank and the 39 characters of the title.
constexpr int kListWidth = 2 + static_cast<int>(kHelpTitleWidth);
constexpr std::array<std::uint8_t, 9> kListKeys = {
    scan::kDown, scan::kUp,   scan::kPgUp,  scan::kPgDn, scan::kHome,
    scan::kEnd,  scan::kLeft, scan::kRight, scan::kIns,
};
constexpr std::size_t kChooseKey = 9;

struct HelpSession {
    ProgramState& state;
    ByteSource& file;
    HelpIndex index;
};

void show_topic(HelpSession& help, int topic, const std::string& title) {
    ProgramState& state = help.state;
    ViewRequest request(help.file);
    // A topic without a valid block shows as an empty page.
    request.start = help.index.offset(topic).value_or(help.file.size());
    request.form = ViewerForm::popup;
    request.name = title;
    request.menu_fg = state.settings.menu_fg;
    request.menu_bg = state.settings.menu_bg;
    ViewerIo io{state.screen, state.keyboard, *state.backend, state.copy_buffer};
    view_file(io, request, state.viewer);
}

class TopicListStyle : public LineStyle {
  public:
    explicit TopicListStyle(HelpSession& help) : help_(help) {
        for (int topic = 1; topic <= kHelpFileTopics; ++topic)
            titles_[static_cast<std::size_t>(topic - 1)] =
                read_help_title(help.file, help.index, topic);
    }

    // Clears the screen and draws the legend and the list's frame.
    void paint_frame() {
        Screen& screen = help_.state.screen;
        screen.full_window();
        screen.clear_window();
        screen.draw_box(kLegendFrame);
        for (std::size_t line = 0; line < kLegend.size(); ++line) {
            screen.move_to(1, static_cast<int>(line) + 1);
            screen.write(kLegend[line]);
        }
        screen.full_window();
        // The frame reaches the last row of a 25- or 43-line screen.
        const int rows = screen.rows();
        screen.draw_box(std::string(kListFrameColumns) + static_cast<char>('0' + rows / 10) +
                        static_cast<char>('0' + rows % 10) + std::string(kListFrameRest));
    }

    void write_line(ListBrowser& browser, std::size_t index) override {
        std::string line = "\xBA ";
        line += title(index);
        line.resize(static_cast<std::size_t>(kListWidth), ' ');
        browser.screen().write_raw(line);
    }
    void clear_rows(ListBrowser& browser, int row, int count) override {
        for (int i = 0; i < count; ++i) {
            browser.screen().move_to(1, row + i);
            browser.screen().write_raw("\xBA" + std::string(kListWidth - 1, ' '));
        }
    }
    char search_character(std::size_t index) const override {
        const std::string& text = title(index);
        return text.empty() ? ' ' : text.front();
    }
    KeyResult on_key(ListBrowser& browser, std::size_t position) override {
        if (position != kChooseKey) return browser.movement(kListKeys[position - 1]);
        const int topic = static_cast<int>(browser.current());
        show_topic(help_, topic, title(browser.current()));
        // The index is read again, as after every topic shown.
        help_.index = read_help_index(help_.file);
        paint_frame();
        return KeyResult::repaint;
    }

  private:
    const std::string& title(std::size_t index) const { return titles_[index - 1]; }

    HelpSession& help_;
    std::array<std::string, kHelpFileTopics> titles_;
};

void show_topic_list(HelpSession& help) {
    print_screen_before_list_in_pipe_run(help.state.screen, help.state.keyboard);
    TopicListStyle style(help);
    style.paint_frame();
    Screen& screen = help.state.screen;
    BrowserLayout layout;
    layout.key_set = kListKeys;
    layout.first_row = kListFirstRow;
    layout.width = kListWidth;
    layout.page_height = screen.rows() - 2;
    layout.entry_count = kHelpFileTopics;
    layout.enter_as_ins = true;
    layout.restore_area = 0;
    ListBrowser browser(screen, help.state.keyboard, style, layout);
    browser.browse();
}

}  // namespace

bool show_help(ProgramState& state, int topic) {
    const std::optional<platform::Location> place =
        locate_program_file(state.drives, kHelpFileName);
    if (!place) return false;
    platform::Result<platform::DosFile> opened = platform::DosFile::open_for_reading(*place);
    if (!opened) return false;
    Screen& screen = state.screen;
    screen.save(kSaveArea);
    screen.full_window();
    screen.set_colour(state.settings.normal_fg, state.settings.normal_bg);
    OpenFileSource source(*opened);
    HelpSession help{state, source, read_help_index(source)};
    if (topic >= 1 && topic <= kHelpFileTopics)
        show_topic(help, topic, read_help_title(source, help.index, topic));
    else
        show_topic_list(help);
    screen.restore(kSaveArea);
    return true;
}

void run_help(ProgramState& state, ExecutionContext& /*context*/) {
    if (!show_help(state, 0)) show_message_line(state, Message{MessageId::help_file_not_found, ""});
}

}  // namespace tuvo
