// The command lines the menus build: their exact form, the 77-character cut,
// and a walk over every entry of every menu and every option each command
// offers, with the answers a user gives by pressing Enter (and a sample where
// a field has no default), each line parsed by the real parser.
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "command/vocabulary/parser.h"
#include "tools/menus/command_form.h"
#include "tools/menus/command_line.h"
#include "tools/menus/menu_tables.h"

namespace tuvo {
namespace {

// Shorthand for an option as a form returns it. The value stays empty for a switch that takes
// none, or for one answered with Enter alone.
ChosenOption option(SwitchId id, std::string value = "") {
    return {id, std::move(value)};
}

TEST(MenuCommandLine, TheFormOfTheLine) {
    struct Case {
        CommandId command;
        CommandAnswers answers;
        std::string line;
    };
    // The expected lines fix the order of the parts: output and "=" first, then the operand, the
    // command's own switch with its attribute letters joined on, and last the options in the order
    // given. An empty part leaves nothing behind, not even the "=". Copy and display to KB: show
    // no switch of their own, and a value follows its switch directly, so select_clear with H
    // gives /BCH.
    const Case cases[] = {
        {CommandId::copy, {"*.TXT", "A:", "", {}}, "A:=*.TXT"},
        {CommandId::compare_files,
         {"*.DOC", "B:", "", {option(SwitchId::confirm)}},
         "B:=*.DOC/QF/CO"},
        {CommandId::delete_files,
         {"*.BAK", "", "", {option(SwitchId::mark), option(SwitchId::no_warning)}},
         "*.BAK/DE/MK/NW"},
        {CommandId::change_directory, {"C:\\WORK", "", "", {}}, "C:\\WORK/CD"},
        {CommandId::clear_attributes, {"*.*", "", "RH", {}}, "*.*/ACRH"},
        {CommandId::display,
         {"*.TXT", "KB:", "", {option(SwitchId::page_length, "66")}},
         "KB:=*.TXT/PL66"},
        {CommandId::print, {"*.TXT", "LP:", "", {option(SwitchId::page_length)}}, "LP:=*.TXT/PL"},
        {CommandId::long_listing,
         {"C:*.*",
          "",
          "",
          {option(SwitchId::select_clear, "H"), option(SwitchId::after, "8801010000")}},
         "C:*.*/LD/BCH/AF8801010000"},
        {CommandId::rename_files, {"OLD.TXT", "NEW.TXT", "", {}}, "NEW.TXT=OLD.TXT/RF"},
        {CommandId::free_space, {"", "", "", {}}, "/SX"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(build_command_line(command_row(c.command), c.answers), c.line);
    }
    // The math line has its own builder: the expression, /MA and the base. An empty base leaves
    // the bare switch.
    EXPECT_EQ(build_math_line("100+20", "16"), "100+20/MA16");
    EXPECT_EQ(build_math_line("7*6", ""), "7*6/MA");
}

TEST(MenuCommandLine, CutAtTheCapacityOfTheInputLine) {
    // Output, "=" and operand take 14 + 1 + 40 = 55 characters, which leaves 22. Eight switches of
    // three characters each, like /MK or /CO, would need 24, so the end of the line has to be
    // dropped.
    CommandAnswers answers{std::string(40, 'X'), "ABCDEFGHIJKLMN", "", {}};
    for (SwitchId id :
         {SwitchId::mark, SwitchId::confirm, SwitchId::sort_date, SwitchId::sort_size,
          SwitchId::no_warning, SwitchId::no_overwrite, SwitchId::clear_archive, SwitchId::both}) {
        answers.options.push_back(option(id));
    }
    const std::string line = build_command_line(command_row(CommandId::copy), answers);
    EXPECT_EQ(line.size(), 77u);
    // The cut takes from the end only: the output and the start of the operand are still in place.
    EXPECT_EQ(line.substr(0, 16), "ABCDEFGHIJKLMN=X");
    // 76 digits and /MA16 would make 81 characters, so the same limit holds for the math line.
    EXPECT_EQ(build_math_line(std::string(76, '1'), "16").size(), 77u);
}

TEST(MenuCommandLine, PageLengthAnswers) {
    // A zero, however many digits it is typed with, counts as no answer and yields the bare
    // switch. Leading zeros go, so 066 becomes 66.
    EXPECT_EQ(page_length_value(""), "");
    EXPECT_EQ(page_length_value("0"), "");
    EXPECT_EQ(page_length_value("00"), "");
    EXPECT_EQ(page_length_value("066"), "66");
    EXPECT_EQ(page_length_value("65535"), "65535");
    // Not a page length: left for the parser to report.
    EXPECT_EQ(page_length_value("-5"), "-5");
}

TEST(MenuCommandLine, DefaultsOfTheFields) {
    FormContext context;
    context.drive = 'D';
    // A field states its default in one of two ways: fill_in is text that goes into the command
    // line as the answer, while default_hint only tells the user what Enter will do and leaves the
    // answer empty.
    EXPECT_EQ(operand_field(command_row(CommandId::copy), context)->fill_in, "D:*.*");
    EXPECT_EQ(operand_field(command_row(CommandId::change_directory), context)->default_hint,
              "Show current");
    // Until a tree has been found the hint is the root of the current drive; a tree_root in the
    // context then takes its place.
    EXPECT_EQ(operand_field(command_row(CommandId::tree), context)->default_hint, "D:\\");
    context.tree_root = "C:\\WORK";
    EXPECT_EQ(operand_field(command_row(CommandId::tree), context)->default_hint, "C:\\WORK");
    EXPECT_TRUE(operand_field(command_row(CommandId::make_directory), context)->required);
    EXPECT_TRUE(operand_field(command_row(CommandId::make_volume_label), context)->required);
    EXPECT_TRUE(operand_field(command_row(CommandId::save_configuration), context)->required);
    EXPECT_EQ(operand_field(command_row(CommandId::change_drive), context)->default_hint, "D:");
    // No field at all, as opposed to an optional one: the form is not to ask. Callers must test
    // the result before using it.
    EXPECT_FALSE(operand_field(command_row(CommandId::edit_file), context));
    EXPECT_TRUE(output_field(command_row(CommandId::copy))->required);
    EXPECT_EQ(output_field(command_row(CommandId::search_files))->default_hint, "No spool file");
    EXPECT_FALSE(output_field(command_row(CommandId::display)));
    EXPECT_EQ(page_length_field(command_row(CommandId::display), context).default_hint, "24");
    context.screen_rows = 43;
    context.page_length = 66;
    // On the display the hint is one less than the screen rows, 43 giving 42, and ignores
    // page_length. Print does the reverse and takes the 66 from the context.
    EXPECT_EQ(page_length_field(command_row(CommandId::display), context).default_hint, "42");
    EXPECT_EQ(page_length_field(command_row(CommandId::print), context).default_hint, "66");
}

TEST(MenuCommandLine, OptionListsFollowTheCommandTable) {
    const OptionList copy = option_list(command_row(CommandId::copy));
    // First and last entry pin the order of the list as well as its length; the topic is the help
    // number that F10 shows for the entry.
    ASSERT_EQ(copy.entries.size(), 17u);
    EXPECT_EQ(options_frame(copy.entries.size()), "5002203107011");
    EXPECT_EQ(copy.entries.front().label, "Mark desired files");
    EXPECT_EQ(copy.entries.front().topic, 37);
    EXPECT_EQ(copy.entries.back().label, "Do files with differences");
    EXPECT_EQ(copy.entries.back().topic, 55);
    const OptionList search = option_list(command_row(CommandId::search_files));
    EXPECT_EQ(search.entries.back().label, "Find 1st time in each file");
    EXPECT_EQ(search.entries.back().topic, 56);
    EXPECT_TRUE(option_list(command_row(CommandId::free_space)).entries.empty());

    // The first argument puts N in front for a network. The second leaves out D and V, as for
    // commands that ask for letters; the selection options pass false and offer them too.
    EXPECT_EQ(attribute_list(false, true).letters, "RHSA");
    EXPECT_EQ(attribute_list(true, true).letters, "NRHSA");
    EXPECT_EQ(attribute_list(false, false).letters, "RHSADV");
    EXPECT_EQ(attribute_list(true, false).letters, "NRHSADV");
}

// A user's answer to a field: Enter where there is a default or nothing is
// needed, a sample where the field has no default.
std::string default_answer(const FormField& field) {
    // The order of these tests matters: a fill-in wins even for a required field, and only a
    // required field without one gets a sample.
    if (!field.fill_in.empty()) return field.fill_in;
    if (!field.required) return {};
    if (field.prompt.starts_with("Directory name")) return "SUB";
    if (field.prompt.starts_with("Volume ID")) return "LABEL";
    // Past the two prompts above, the row on the form is what tells an output field from the
    // others.
    if (field.row == 20) return "A:";  // an output
    return "OUT.TVC";
}

constexpr std::string_view kSampleDate = "8801011230";
constexpr std::string_view kSampleShortDate = "880101";

// A built line together with the choices that went into it, so that the parser's result can be
// compared with them.
struct WalkedLine {
    std::string line;
    const CommandRow* row;
    std::vector<ChosenOption> options;
    std::string attribute_letters;
};

// The parameter says whether there is a network. It feeds both the attribute lists and the parse
// context, which must agree: N is offered only when the parser is told of the network attribute.
class MenuWalk : public ::testing::TestWithParam<bool> {
  protected:
    bool network() const { return GetParam(); }

    ParseContext parse_context() const {
        ParseContext context;
        context.files.drive_list = "AC";
        context.files.current_drive = 'C';
        context.network_attribute = network();
        return context;
    }

    // Every value a user can give an option: each attribute, a date, the page
    // length by Enter and typed.
    std::vector<std::string> values_of(const SwitchSpec& spec) const {
        switch (option_value(spec)) {
            case OptionValue::attribute_to_clear:
            case OptionValue::attribute_to_set: {
                std::vector<std::string> letters;
                for (char letter : attribute_list(network(), false).letters)
                    letters.emplace_back(1, letter);
                return letters;
            }
            case OptionValue::date_after:
            case OptionValue::date_before:
                // The short date must stay last, because walk() takes the last value when it
                // combines all options.
                return {std::string(kSampleDate), std::string(kSampleShortDate)};
            case OptionValue::page_length:
                return {page_length_value(""), page_length_value("66")};
            case OptionValue::none:
                break;
        }
        // One empty value, not an empty list, so that the loop over the values still runs once for
        // a plain switch.
        return {""};
    }

    std::vector<WalkedLine> walk() const {
        std::vector<WalkedLine> lines;
        const FormContext context;
        for (const PullDownMenu& menu : pull_down_menus()) {
            for (std::size_t i = 0; i < menu.entries.size(); ++i) {
                // Entries are numbered from base + 1 through each menu, and that number is the
                // CommandId.
                const int number = menu.base + static_cast<int>(i) + 1;
                if (number == kProgramInfoNumber) continue;
                const CommandRow& row = command_row(static_cast<CommandId>(number));
                if (row.id == CommandId::evaluate) {
                    lines.push_back({build_math_line("100+20", ""), &row, {}, ""});
                    lines.push_back({build_math_line("100+20", "16"), &row, {}, ""});
                    continue;
                }
                CommandAnswers answers;
                // The preset serves commands whose output is never asked for, such as display;
                // where there is an output field, its answer replaces the preset below.
                answers.output = output_preset(row);
                if (const auto field = operand_field(row, context))
                    answers.operand = default_answer(*field);
                if (const auto field = output_field(row)) answers.output = default_answer(*field);
                // The single empty string makes the letter loop run once for commands that ask for
                // no letters.
                std::vector<std::string> letter_choices{""};
                if (asks_attribute_letters(row)) {
                    const std::string all = attribute_list(network(), true).letters;
                    // All letters together first, then each alone: RHSA gives five choices, NRHSA
                    // six.
                    letter_choices = {all};
                    for (char letter : all)
                        letter_choices.emplace_back(1, letter);
                }
                const OptionList options = option_list(row);
                for (const std::string& letters : letter_choices) {
                    answers.attribute_letters = letters;
                    // The previous round of letters left its full set of options here.
                    answers.options.clear();
                    lines.push_back({build_command_line(row, answers), &row, {}, letters});
                    // Each option alone, with each of its values.
                    for (const SwitchSpec* spec : options.switches) {
                        for (const std::string& value : values_of(*spec)) {
                            answers.options = {{spec->id, value}};
                            lines.push_back(
                                {build_command_line(row, answers), &row, answers.options, letters});
                        }
                    }
                    // Every option at once, short dates.
                    answers.options.clear();
                    for (const SwitchSpec* spec : options.switches) {
                        // A long date takes four characters more than a short one. A line over 77
                        // characters would lose its last switches, and the test expects each
                        // chosen option back.
                        std::string value = values_of(*spec).back();
                        if (option_value(*spec) == OptionValue::attribute_to_clear ||
                            option_value(*spec) == OptionValue::attribute_to_set) {
                            // Attributes take the first letter instead, R or, with a network, N.
                            value = values_of(*spec).front();
                        }
                        answers.options.push_back({spec->id, value});
                    }
                    // Without options this would only repeat the bare line added above.
                    if (!answers.options.empty()) {
                        lines.push_back(
                            {build_command_line(row, answers), &row, answers.options, letters});
                    }
                }
            }
        }
        return lines;
    }
};

TEST_P(MenuWalk, EveryEntryAndOptionParses) {
    const std::vector<WalkedLine> lines = walk();
    // Guards against a walk that skips options: the check of seen commands would pass with one
    // line for each.
    EXPECT_GT(lines.size(), 400u);
    // Indexed by command number, which starts at 1, so slot 0 stays unused.
    std::vector<bool> seen(kCommandCount + 1, false);
    for (const WalkedLine& walked : lines) {
        SCOPED_TRACE(walked.line);
        EXPECT_LE(walked.line.size(), 77u);
        EXPECT_EQ(walked.line.find(' '), std::string::npos);
        const ParseOutcome outcome = parse_command(walked.line, parse_context());
        // Marked before the outcome is looked at, so evaluate counts as well and a line that fails
        // to parse is not also reported as missing from the menus.
        seen[static_cast<std::size_t>(walked.row->id)] = true;
        if (walked.row->id == CommandId::evaluate) {
            EXPECT_TRUE(std::holds_alternative<EvaluateExpression>(outcome));
            continue;
        }
        // A parser message fails the test but lets the remaining lines be checked.
        if (const auto* message = std::get_if<Message>(&outcome)) {
            ADD_FAILURE() << "gave " << message_line(*message);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<ParseResult>(outcome));
        const ParseResult& result = std::get<ParseResult>(outcome);
        EXPECT_EQ(result.command, walked.row->id);
        // Checks that each switch arrived, not which value it carried.
        for (const ChosenOption& chosen : walked.options)
            EXPECT_TRUE(result.has(chosen.id)) << switch_spec(chosen.id).name;
        EXPECT_EQ(result.attribute_letters, walked.attribute_letters);
    }
    // Every command of the table is on a menu.
    for (int number = 1; number <= kCommandCount; ++number)
        EXPECT_TRUE(seen[static_cast<std::size_t>(number)]) << number;
}

// Runs the whole walk twice, with the network parameter false and true.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutNetwork, MenuWalk, ::testing::Bool());

}  // namespace
}  // namespace tuvo
