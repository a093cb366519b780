// The forms of the menus. Each field is asked where the form puts it, with its
// default shown on the bottom row; Esc in any field or list of a form gives up
// the whole command, F10 shows the help of the field or entry.
#include "tools/menus/command_form.h"

#include <algorithm>

#include "platform/text.h"
#include "screen/field_entry.h"
#include "screen/keys.h"
#include "tools/menus/command_line.h"
#include "tools/menus/menu_screen.h"
#include "tools/menus/pull_down_list.h"

namespace tuvo {
namespace {

// Asks for the parts of one command and joins the answers into a command line. CommandForm::run
// goes through attribute letters, operand, output and options in that order, collects them in a
// CommandAnswers and passes it to build_command_line. The free functions describe each field from
// the command's row and a FormContext without touching the screen, and ask puts such a field on
// the screen and reads it. An empty optional means Esc and is passed straight up to the caller,
// while an empty string is a valid answer.
constexpr int kFieldColumn = 5;
constexpr int kOperandRow = 19;
constexpr int kOutputRow = 20;
constexpr std::size_t kOperandCapacity = 40;
constexpr std::size_t kOutputCapacity = 14;
constexpr int kFieldTopic = 3;

// The three value fields stand one below the other in a single frame, so the values of several
// options can be asked in the same form.
constexpr int kValueColumn = 42;
constexpr int kAfterRow = 20;
constexpr int kBeforeRow = 21;
constexpr int kPageLengthRow = 22;
constexpr std::size_t kDateCapacity = 10;
constexpr std::size_t kPageLengthCapacity = 5;
constexpr std::string_view kDateFormat = " (YYMMDDHHMM): ";
constexpr int kAfterTopic = 41;
constexpr int kBeforeTopic = 42;
constexpr int kPageLengthTopic = 50;

constexpr std::size_t kBaseCapacity = 2;
constexpr std::string_view kDefaultBase = "10";
constexpr int kMathTopic = 36;

constexpr std::string_view kAllFiles = ":*.*";
constexpr std::string_view kShowCurrent = "Show current";
constexpr std::string_view kNoSpoolFile = "No spool file";

std::string labelled(std::string_view label) {
    return std::string(label) + ": ";
}

// Removes the blanks inside the text as well as those around it: "C: *.TXT" becomes "C:*.TXT".
// Other white space stays.
std::string without_blanks(std::string_view text) {
    std::string out;
    std::copy_if(text.begin(), text.end(), std::back_inserter(out),
                 [](char c) { return c != ' '; });
    return out;
}

// Sets what every field needs. The fill-in, the hint, and the required and numeric marks keep
// their defaults until the caller changes them.
FormField field_at(int column, int row, std::string prompt, std::size_t capacity, int topic) {
    FormField field;
    field.column = column;
    field.row = row;
    field.prompt = std::move(prompt);
    field.capacity = capacity;
    field.topic = topic;
    return field;
}

// One form for one command. The context is taken once, at construction, and the row is held by
// reference, so it must outlive the form. The record of the value frame also lasts as long as the
// object, so each new command needs a new form.
class CommandForm {
  public:
    CommandForm(ProgramState& state, const CommandRow& row)
        : state_(state), screen_(state.screen), row_(row), context_(form_context(state)) {}

    std::optional<std::string> run() {
        CommandAnswers answers;
        if (asks_attribute_letters(row_)) {
            const LetteredList attributes = attribute_list(state_.loop.network_offered, true);
            // A local highlight: this list starts at the same entry in each form, unlike the
            // single-choice lists, whose place is kept in the menu state.
            int first = 0;
            const ListResult chosen = run_pull_down_list(
                state_,
                {std::string(kAttributesFrame), kAttributesTitle, 0, attributes.entries,
                 ListMode::multiple_choice, attributes.letters},
                first);
            // Leaving the list with nothing marked gives up the command here, just as Esc does; in
            // the option list it means no options.
            if (chosen.code != ListCode::chosen) return std::nullopt;
            answers.attribute_letters = chosen.letters;
        }
        // Set before the fields are asked, so it stands when the row has no output field. If there
        // is one, its answer replaces the preset even when empty.
        answers.output = output_preset(row_);
        const std::optional<FormField> operand = operand_field(row_, context_);
        const std::optional<FormField> output = output_field(row_);
        // Operand and output share one frame on rows 19 and 20, so it is drawn once, before either
        // is asked.
        if (operand || output) screen_.draw_box(kFormFrame);
        if (operand) {
            const std::optional<std::string> answer = ask(*operand);
            if (!answer) return std::nullopt;
            answers.operand = without_blanks(*answer);
        }
        if (output) {
            const std::optional<std::string> answer = ask(*output);
            if (!answer) return std::nullopt;
            answers.output = without_blanks(*answer);
        }
        if (!ask_options(answers)) return std::nullopt;
        return build_command_line(row_, answers);
    }

    // Asks a field until it has an answer it may have; none after Esc.
    std::optional<std::string> ask(const FormField& field) {
        // A list may have left its own legend on the bottom row.
        show_form_legend(screen_);
        // The hint goes up after the legend because both use the bottom row.
        show_hint(screen_, field.default_hint);
        screen_.set_tracking(true);
        screen_.move_to(field.column, field.row);
        screen_.write(field.prompt);
        // The column just after the prompt, kept so that each further try starts at the same
        // place.
        const int column = screen_.col();
        // Esc and the extended keys end the entry early and come back as trapped, with the key to
        // tell them apart.
        KeyTraps traps;
        traps.trap(ascii::kEsc).trap_extended();
        FieldOptions options;
        options.numeric = field.numeric;
        for (;;) {
            screen_.move_to(column, field.row);
            const FieldResult entry =
                field_entry(screen_, state_.keyboard, field.capacity, traps, options);
            if (entry.end == FieldResult::End::trapped) {
                if (entry.key.is(ascii::kEsc)) return std::nullopt;
                // Any other extended key just leads to another try; the text of a trapped entry is
                // not used.
                if (entry.key.is_ext(scan::kF10)) show_menu_help(state_, field.topic);
                continue;
            }
            std::string answer(trimmed(entry.text));
            // Blanks alone are trimmed away and count as no answer.
            if (!answer.empty()) return answer;
            if (field.required) continue;
            // A fill-in becomes the answer and is written into the field, so the user sees what
            // will be used. With current drive C, an empty input filespec shows and returns
            // "C:*.*". A default that is only a hint returns an empty string.
            if (!field.fill_in.empty()) {
                screen_.move_to(column, field.row);
                screen_.write(field.fill_in);
            }
            return field.fill_in;
        }
    }

  private:
    // The option list and the value of every option chosen; false after Esc.
    bool ask_options(CommandAnswers& answers) {
        // A command without options skips the list and counts as answered.
        const OptionList options = option_list(row_);
        if (options.entries.empty()) return true;
        int first = 0;
        const ListResult chosen =
            run_pull_down_list(state_,
                               {options_frame(options.entries.size()), kOptionsTitle, 0,
                                options.entries, ListMode::multiple_choice, options.letters},
                               first);
        // Esc gives up the command, but nothing marked is a normal end: the command then runs
        // without options.
        if (chosen.code == ListCode::escape) return false;
        if (chosen.code == ListCode::nothing_marked) return true;
        for (char letter : chosen.letters) {
            // Letters and switches run in parallel, so the position of the letter picks the
            // switch. A letter that is not in the list is skipped.
            const std::size_t index = options.letters.find(letter);
            if (index == std::string::npos) continue;
            const SwitchSpec& spec = *options.switches[index];
            const std::optional<std::string> value = ask_value(option_value(spec));
            // Esc in a value leaves the options gathered so far in answers, but run returns at
            // once and drops them.
            if (!value) return false;
            answers.options.push_back({spec.id, *value});
        }
        return true;
    }

    // Gets the text that goes with one option. An option without a value yields an empty string,
    // which keeps it apart from Esc.
    std::optional<std::string> ask_value(OptionValue value) {
        switch (value) {
            case OptionValue::none:
                return std::string();
            case OptionValue::date_after:
            case OptionValue::date_before: {
                show_value_frame();
                const std::optional<std::string> date = ask(date_field(value));
                if (!date) return std::nullopt;
                return without_blanks(*date);
            }
            case OptionValue::page_length: {
                show_value_frame();
                const std::optional<std::string> length = ask(page_length_field(row_, context_));
                if (!length) return std::nullopt;
                // Goes through page_length_value, so zeros alone give the same empty value as no
                // answer.
                return page_length_value(*length);
            }
            case OptionValue::attribute_to_clear:
                return ask_attribute(kAttrClearFrame, kAttrClearTitle,
                                     state_.menus.attr_clear_entry);
            case OptionValue::attribute_to_set:
                return ask_attribute(kAttrSetFrame, kAttrSetTitle, state_.menus.attr_set_entry);
        }
        return std::string();
    }

    // The caller passes the highlight from the menu state, with separate ones for clearing and
    // setting, so each list has its own place.
    std::optional<std::string> ask_attribute(std::string_view frame, std::string_view title,
                                             int& highlight) {
        const LetteredList attributes = attribute_list(state_.loop.network_offered, false);
        const ListResult chosen = run_pull_down_list(
            state_, {std::string(frame), title, 0, attributes.entries, ListMode::single_choice, {}},
            highlight);
        if (chosen.code != ListCode::chosen) return std::nullopt;
        // Entries are numbered from 1 and letters from 0: entry 3 takes letters[2].
        const auto index = static_cast<std::size_t>(chosen.number - 1);
        return std::string(1, attributes.letters[index]);
    }

    // Dates and page length use the same frame, so only the first of them draws it.
    void show_value_frame() {
        if (value_frame_shown_) return;
        screen_.draw_box(kValueFrame);
        value_frame_shown_ = true;
    }

    ProgramState& state_;
    Screen& screen_;
    const CommandRow& row_;
    FormContext context_;
    bool value_frame_shown_ = false;
};

}  // namespace

// Copies what the fields depend on, so that they can be worked out without the program state. The
// tree root stays empty when no tree is held; drive C and root "\DOS" give "C:\DOS".
FormContext form_context(const ProgramState& state) {
    FormContext context;
    context.drive = state.drives.current_drive();
    if (state.tree.holds_tree())
        context.tree_root = std::string(1, state.tree.drive) + ":" + state.tree.root;
    context.screen_rows = state.screen.rows();
    context.page_length = state.settings.page_length;
    return context;
}

// Describes the operand field, or nothing when the command takes no operand. Only file specs have
// a fill-in that enters the command line; the defaults for directory and drive are hints, and an
// empty answer stays empty.
std::optional<FormField> operand_field(const CommandRow& row, const FormContext& context) {
    FormField field = field_at(kFieldColumn, kOperandRow, "", kOperandCapacity, kFieldTopic);
    const std::string drive(1, context.drive);
    switch (row.operand_form) {
        case OperandForm::none:
            return std::nullopt;
        case OperandForm::file_specs:
            field.prompt = labelled("Input filespecs");
            field.fill_in = drive + std::string(kAllFiles);
            field.default_hint = field.fill_in;
            break;
        case OperandForm::directory_name:
            field.prompt = labelled("Directory name");
            if (row.id == CommandId::change_directory) {
                field.default_hint = std::string(kShowCurrent);
            } else if (row.id == CommandId::tree) {
                // Without a tree in memory the hint is the root of the current drive, such as
                // "C:\".
                field.default_hint = context.tree_root.empty() ? drive + ":\\" : context.tree_root;
            } else {
                // Other directory commands have no default to fall back on, so the field insists
                // on a name.
                field.required = true;
            }
            break;
        case OperandForm::directory_move:
            field.prompt = labelled("Volume ID");
            field.required = true;
            break;
        case OperandForm::drive:
            field.prompt = labelled("Drive");
            field.default_hint = drive + ":";
            break;
        case OperandForm::file_to_write:
            field.prompt = labelled("Output filespec");
            field.required = true;
            break;
    }
    return field;
}

// Describes the output field, or nothing when the command allows no output. A required one is
// asked until it is filled; an optional one may stay empty, which the hint shows as no spool file.
std::optional<FormField> output_field(const CommandRow& row) {
    FormField field = field_at(kFieldColumn, kOutputRow, "", kOutputCapacity, kFieldTopic);
    switch (row.output) {
        case OutputRule::not_allowed:
            return std::nullopt;
        case OutputRule::required:
            field.prompt = labelled("Output filespec");
            field.required = true;
            break;
        case OutputRule::optional:
            field.prompt = labelled("Spool filespec");
            field.default_hint = std::string(kNoSpoolFile);
            break;
    }
    return field;
}

// A row whose name does not begin with a slash gives that name, without outer blanks, as the
// output; a name like "/D" gives an empty string.
std::string output_preset(const CommandRow& row) {
    if (row.name.starts_with('/')) return {};
    return std::string(trimmed(row.name));
}

bool asks_attribute_letters(const CommandRow& row) {
    return row.id == CommandId::clear_attributes || row.id == CommandId::set_attributes;
}

// "On or after" is one character shorter than "On or before", so it gets an extra blank. Both
// prompts are then 27 characters long and, from column 42, put the entry at column 69.
FormField date_field(OptionValue which) {
    const bool after = which == OptionValue::date_after;
    // Both prompts end in the same column.
    FormField field = field_at(kValueColumn, after ? kAfterRow : kBeforeRow,
                               after ? "On or after" + std::string(kDateFormat) + " "
                                     : "On or before" + std::string(kDateFormat),
                               kDateCapacity, after ? kAfterTopic : kBeforeTopic);
    field.numeric = true;
    return field;
}

FormField page_length_field(const CommandRow& row, const FormContext& context) {
    FormField field = field_at(kValueColumn, kPageLengthRow, "Page length: ", kPageLengthCapacity,
                               kPageLengthTopic);
    field.numeric = true;
    // Display goes by the screen, less one row: 24 on a 25-line screen, 42 on a 43-line one. Other
    // commands show the page length from the settings.
    const int length = row.id == CommandId::display ? context.screen_rows - 1 : context.page_length;
    field.default_hint = std::to_string(length);
    return field;
}

// Drops blanks and leading zeros: "0060" gives "60", while "000" and an empty entry both give an
// empty string.
std::string page_length_value(std::string_view typed) {
    const std::string text = without_blanks(typed);
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return text;  // the parser reports what is not a page length
    }
    const std::size_t first = text.find_first_not_of('0');
    return first == std::string::npos ? std::string() : text.substr(first);
}

FormField math_base_field() {
    FormField field =
        field_at(kFieldColumn, kOperandRow, "Result base: ", kBaseCapacity, kMathTopic);
    field.default_hint = std::string(kDefaultBase);
    return field;
}

// The two blanks after the colon make this prompt as long as "Result base: ", 13 characters, so
// both entries start in column 18.
FormField math_expression_field() {
    FormField field =
        field_at(kFieldColumn, kOutputRow, "Expression:  ", kOperandCapacity, kMathTopic);
    field.required = true;
    return field;
}

std::optional<std::string> ask_command_line(ProgramState& state, const CommandRow& row) {
    return CommandForm(state, row).run();
}

// Uses the form only for its ask method. run is not called, so the frame must be drawn here before
// the first field.
std::optional<std::string> ask_math_line(ProgramState& state) {
    CommandForm form(state, command_row(CommandId::evaluate));
    state.screen.draw_box(kFormFrame);
    const std::optional<std::string> base = form.ask(math_base_field());
    if (!base) return std::nullopt;
    const std::optional<std::string> expression = form.ask(math_expression_field());
    if (!expression) return std::nullopt;
    // Blanks are removed from the base only; those inside the expression are passed on as typed.
    return build_math_line(*expression, without_blanks(*base));
}

}  // namespace tuvo
