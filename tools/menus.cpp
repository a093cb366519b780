// The menu system: the bar over the user's screen, the pull-down of the menu
// last open, and the forms of the chosen command. The menus run nothing
// themselves: they end with one command line, shown after the prompt and
// handed to the main loop, or with the user's screen put back as it was.
// Save area 1 keeps the user's screen, area 2 the bare menu screen that every
// level goes back to.
#include "tools/menus.h"

#include <array>

#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/messages.h"
#include "command/vocabulary/prompt.h"
#include "tools/help.h"
#include "tools/menus/command_form.h"
#include "tools/menus/menu_screen.h"
#include "tools/menus/menu_tables.h"
#include "tools/menus/pull_down_list.h"

namespace tuvo {
namespace {

constexpr int kUserScreenArea = 1;
constexpr int kMenuScreenArea = 2;
constexpr std::string_view kProgramName = "TUVO 6.01";
constexpr int kProgramNameColumn = 69;
constexpr std::uint8_t kDoubleLine = 0xCD;

constexpr std::array<LegendKey, 9> kBarLegend{{
    {"\x1B", " "},
    {"\x1A", " "},
    {"\x18", " "},
    {"\x19", " "},
    {"", " Move    "},
    {"Ins", "/"},
    {kEnterSymbol, " Select    "},
    {"F10", " Help    "},
    {"Esc", " Exit menu    "},
}};

class MenuSystem {
  public:
    MenuSystem(ProgramState& state, MenuOrigin origin)
        : state_(state),
          screen_(state.screen),
          origin_(origin),
          function_key_window_(state.loop.function_key_window_shown) {}

    LoopStep run() {
        // Under the function-key window area 1 already holds the user's screen.
        if (!function_key_window_) screen_.save(kUserScreenArea);
        draw_menu_screen();
        for (;;) {
            const std::optional<int> number = choose_from_bar();
            if (!number) return leave();
            if (*number == kProgramInfoNumber) return show_program_info();
            const CommandRow& row = command_row(static_cast<CommandId>(*number));
            const std::optional<std::string> line = row.id == CommandId::evaluate
                                                        ? ask_math_line(state_)
                                                        : ask_command_line(state_, row);
            if (line) return run_line(*line);
            screen_.restore(kMenuScreenArea);
        }
    }

  private:
    void draw_menu_screen() {
        const Settings& settings = state_.settings;
        screen_.set_tracking(false);
        screen_.full_window();
        screen_.set_colour(settings.menu_fg, settings.menu_bg);
        screen_.set_fill_char(' ');
        screen_.move_to(1, 1);
        screen_.clear_to_eol();
        for (const PullDownMenu& menu : pull_down_menus()) {
            screen_.move_to(menu.title_column, 1);
            screen_.write_raw(menu.title);
        }
        screen_.move_to(kProgramNameColumn, 1);
        screen_.write_raw(kProgramName);
        screen_.set_fill_char(kDoubleLine);
        screen_.move_to(1, 2);
        screen_.clear_to_eol();
        screen_.move_to(1, screen_.rows() - 1);
        screen_.clear_to_eol();
        screen_.set_fill_char(' ');
        show_legend(screen_, kBarLegend);
        screen_.set_tracking(true);
        screen_.save(kMenuScreenArea);
    }

    // The bar and its pull-downs until an entry is chosen; none after Esc.
    std::optional<int> choose_from_bar() {
        MenuMemory& memory = state_.menus;
        memory.current_menu = (memory.current_menu % kMenuCount + kMenuCount) % kMenuCount;
        for (;;) {
            const PullDownMenu& menu =
                pull_down_menus()[static_cast<std::size_t>(memory.current_menu)];
            screen_.full_window();
            screen_.move_to(menu.title_column, 1);
            screen_.set_reverse(true);
            screen_.write_raw(menu.title);
            screen_.set_reverse(false);
            int& highlight = memory.menu_entries[static_cast<std::size_t>(memory.current_menu)];
            const ListResult result = run_pull_down_list(
                state_, {std::string(menu.frame), {}, menu.base, menu.entries, ListMode::bar, {}},
                highlight);
            switch (result.code) {
                case ListCode::chosen:
                    return result.number;
                case ListCode::left:
                    screen_.restore(kMenuScreenArea);
                    memory.current_menu = (memory.current_menu + kMenuCount - 1) % kMenuCount;
                    break;
                case ListCode::right:
                    screen_.restore(kMenuScreenArea);
                    memory.current_menu = (memory.current_menu + 1) % kMenuCount;
                    break;
                case ListCode::escape:
                case ListCode::nothing_marked:
                    return std::nullopt;
            }
        }
    }

    void put_back_user_screen() {
        screen_.restore(kUserScreenArea);
        screen_.set_tracking(true);
        state_.loop.function_key_window_shown = false;
    }

    LoopStep leave() {
        put_back_user_screen();
        state_.loop.prompt_line_pending = true;
        return LoopStep::read_next_line;
    }

    // Without a help file nothing would show; the message then goes to the prompt.
    LoopStep show_program_info() {
        const bool shown = show_help(state_, kProgramInfoTopic);
        const LoopStep step = leave();
        if (!shown) {
            screen_.carriage_return();
            show_message_line(state_, Message{MessageId::help_file_not_found, ""});
        }
        return step;
    }

    // Shows the line in bright after the prompt, as if it had been typed, and runs it.
    LoopStep run_line(const std::string& line) {
        put_back_user_screen();
        const bool two_line = state_.loop.two_line_prompt;
        // A command file's line is shown by the main loop as it runs.
        const bool echo = !(origin_ == MenuOrigin::question_mark && state_.command_file);
        if (echo) {
            // After the menu key the prompt is on the cursor's row (with two lines, on the row
            // above).
            const bool prompt_shown = origin_ == MenuOrigin::menu_key && !function_key_window_;
            if (function_key_window_) screen_.move_to(1, screen_.window_height());
            screen_.carriage_return();
            if (!prompt_shown || !two_line) {
                screen_.write(current_prompt_text(state_));
                if (two_line) {
                    screen_.clear_to_eol();
                    screen_.newline();
                }
            }
            screen_.set_bright(true);
            screen_.write_raw(line);
            screen_.set_bright(false);
            screen_.clear_to_eol();
            screen_.newline();
        }
        state_.loop.input_line = line;
        return LoopStep::run_input_line;
    }

    ProgramState& state_;
    Screen& screen_;
    MenuOrigin origin_;
    bool function_key_window_;
};

}  // namespace

LoopStep open_menus(ProgramState& state, MenuOrigin origin) {
    return MenuSystem(state, origin).run();
}

}  // namespace tuvo
