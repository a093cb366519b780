// The list browser with a plain line style over a table of names: painting a
// full and a short page, one-line scrolling that leaves the rest of the screen
// alone, paging at the ends, and the letter search.
#include "screen/list_browser.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/screen/quiet_backend.h"

namespace tuvo {
namespace {

using test::QuietBackend;

constexpr std::array<std::uint8_t, 8> kMovementKeys = {
    scan::kDown, scan::kUp,  scan::kPgUp, scan::kPgDn,
    scan::kHome, scan::kEnd, scan::kLeft, scan::kRight,
};

class NameStyle : public LineStyle {
  public:
    explicit NameStyle(std::vector<std::string> table) : names(std::move(table)) {}

    void write_line(ListBrowser& browser, std::size_t index) override {
        std::string line = "|" + names[index - 1];
        line.resize(44, ' ');
        browser.screen().write(line);
    }
    void clear_rows(ListBrowser& browser, int row, int count) override {
        for (int i = 0; i < count; ++i) {
            browser.screen().move_to(1, row + i);
            browser.screen().write("|" + std::string(43, ' '));
        }
    }
    char search_character(std::size_t index) const override { return names[index - 1][0]; }
    KeyResult on_key(ListBrowser& browser, std::size_t position) override {
        return browser.movement(kMovementKeys[position - 1]);
    }

    std::vector<std::string> names;
};

std::vector<std::string> names(int count) {
    std::vector<std::string> list;
    for (int i = 1; i <= count; ++i)
        list.push_back(std::string(1, static_cast<char>('A' + (i - 1) % 26)) + std::to_string(i));
    return list;
}

struct BrowseRun {
    std::vector<std::string> rows;  // rows 1-25 as the screen stood when the keys ran out
    std::size_t top = 0;
    std::size_t current = 0;
    int cursor_row = 0;
};

// Browses count names in a 44-column list area from row 6 of a screen with a box on
// its right; the keys end with the script.
BrowseRun browse(int count, const std::string& keys) {
    QuietBackend backend;
    Screen screen;
    Keyboard keyboard(backend, screen);
    std::vector<ScriptKey> script;
    std::string error;
    EXPECT_TRUE(parse_key_script(keys, script, error)) << error;
    keyboard.set_script(script);
    screen.draw_box("51091730071");
    NameStyle style(names(count));
    BrowserLayout layout;
    layout.key_set = kMovementKeys;
    layout.first_row = 6;
    layout.width = 44;
    layout.page_height = 19;
    layout.entry_count = static_cast<std::size_t>(count);
    layout.restore_area = 0;
    ListBrowser browser(screen, keyboard, style, layout);
    try {
        browser.browse();
    } catch (const ScriptEnded&) {
    }
    BrowseRun run;
    for (int row = 1; row <= 25; ++row)
        run.rows.push_back(screen.row_text(row));
    run.top = browser.top();
    run.current = browser.current();
    run.cursor_row = screen.hardware_row();
    return run;
}

std::string box_part(const BrowseRun& run, int row) {
    const std::string& text = run.rows[static_cast<std::size_t>(row - 1)];
    return text.size() > 44 ? text.substr(44) : std::string{};
}

TEST(ListBrowser, DownOnTheLastLineScrollsOneLineAndKeepsTheRest) {
    const BrowseRun before = browse(40, "{Right}");
    EXPECT_EQ(before.current, 19u);
    EXPECT_EQ(before.cursor_row, 24);
    const BrowseRun after = browse(40, "{Right}{Down}");
    EXPECT_EQ(after.top, 2u);
    EXPECT_EQ(after.current, 20u);
    EXPECT_EQ(after.cursor_row, 24);
    EXPECT_EQ(after.rows[5].substr(0, 3), "|B2");
    EXPECT_EQ(after.rows[23].substr(0, 4), "|T20");
    EXPECT_EQ(box_part(before, 9), "      ╔════════════════════════════╗");
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(box_part(after, row), box_part(before, row)) << "row " << row;
    EXPECT_EQ(after.rows[24], before.rows[24]);
    // Up at the top row brings the line back by inserting a line at the top.
    const BrowseRun back = browse(40, "{Right}{Down}{Left}{Up}");
    EXPECT_EQ(back.top, 1u);
    EXPECT_EQ(back.rows[5].substr(0, 3), "|A1");
    EXPECT_EQ(back.rows[23].substr(0, 4), "|S19");
    EXPECT_EQ(box_part(back, 24), box_part(before, 24));
}

TEST(ListBrowser, PagingAtTheEnds) {
    // A list of exactly one page: PgDn does nothing, End leaves the top at 1.
    EXPECT_EQ(browse(19, "{PgDn}").top, 1u);
    EXPECT_EQ(browse(10, "{End}").top, 1u);
    EXPECT_EQ(browse(10, "{Down}{Down}{Home}{Up}").current, 1u);
    const BrowseRun last = browse(40, "{End}{Right}{Down}");
    EXPECT_EQ(last.top, 22u);
    EXPECT_EQ(last.current, 40u);
    const BrowseRun short_page = browse(40, "{PgDn}{PgDn}");
    EXPECT_EQ(short_page.top, 39u);
    EXPECT_EQ(short_page.rows[6].substr(0, 4), "|N40");
    EXPECT_EQ(short_page.rows[7].substr(0, 2), "|") << "the rest of the area is blanked";
    EXPECT_EQ(browse(40, "{PgDn}{PgUp}{PgUp}").top, 1u);
}

TEST(ListBrowser, LetterSearch) {
    // On the page: only the cursor moves. The names run A1..Z26, A27...
    const BrowseRun near = browse(40, "e");
    EXPECT_EQ(near.current, 5u);
    EXPECT_EQ(near.top, 1u);
    EXPECT_EQ(near.cursor_row, 10);
    // Off the page: the page holding the entry, counted from entry 1.
    const BrowseRun far = browse(40, "Y");
    EXPECT_EQ(far.current, 25u);
    EXPECT_EQ(far.top, 20u);
    EXPECT_EQ(far.cursor_row, 11);
    // The search starts after the current entry and wraps.
    EXPECT_EQ(browse(40, "a").current, 27u);
    EXPECT_EQ(browse(40, "aa").current, 1u);
    // No match leaves everything as it was; the only match is found again after a wrap.
    const BrowseRun none = browse(40, "{Down}?");
    EXPECT_EQ(none.current, 2u);
    EXPECT_EQ(browse(3, "{Down}b").current, 2u);
}

}  // namespace
}  // namespace tuvo
