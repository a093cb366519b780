// The command-line parser. A command is taken apart in a fixed order: output
// in front of "=", input operand up to the first "/", then the run of switches
// (one of which may name the command), then the checks against the command's
// row. The first error found is the answer.
#include "command/vocabulary/parser.h"
#include "platform/text.h"

#include <cctype>
#include <optional>

namespace tuvo {
namespace {

// Turns one command text into a ParseResult, or into the first Message that rejects it.
// parse_command drops the blanks, answers the whole-text commands itself and hands the rest to a
// CommandParser, which fills result_ step by step during a single run(). Each step returns an
// empty optional to go on or a Message to stop. The order counts: the output is read before the
// switches because the page length depends on it, and a command row must be chosen before
// check_command uses it.
constexpr std::size_t kSwitchNameLength = 3;
constexpr std::size_t kMaxAttributeLetters = 8;
constexpr std::size_t kMaxSearchText = 40;
constexpr std::size_t kDateLength = 6;
constexpr std::size_t kDateTimeLength = 10;
constexpr long kMaxPageLength = 65535;
// N has to stay the first letter of both attribute lists, since offered_letters removes it by
// position and not by looking for it.
constexpr std::string_view kSelectableAttributes = "NRHSADV";
constexpr std::string_view kSettableAttributes = "NRHSA";
constexpr std::string_view kEvaluatorSwitch = "/MA";

// Drops the space character wherever it stands and leaves tabs alone, so the later steps can rely
// on neighbouring positions: "/P L 20" is read as "/PL20".
std::string without_blanks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char ch : text) {
        if (ch != ' ') result += ch;
    }
    return result;
}

bool is_quote(char ch) {
    return ch == '"' || ch == '\'';
}

// An empty text passes too, so callers settle the length first: read_date_time demands 6 or 10
// characters, and read_page_length gets here only after seeing a character that is not a slash.
bool all_digits(std::string_view text) {
    for (const char ch : text) {
        // The cast is needed because isdigit is undefined for the negative values a plain char can
        // hold.
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    }
    return true;
}

// Finds the switch anywhere in the text, in either case and without regard to quotes.
bool contains_evaluator_switch(std::string_view text) {
    return upper_cased(text).find(kEvaluatorSwitch) != std::string::npos;
}

// The first `target` in text[0, limit) that is not between quotes.
std::size_t find_unquoted(std::string_view text, char target, std::size_t limit) {
    char open_quote = '\0';
    for (std::size_t i = 0; i < limit && i < text.size(); ++i) {
        const char ch = text[i];
        // Only the quote character that opened a quotation closes it, so in "it's/x"/PL both the
        // apostrophe and the slash before x are skipped, and the slash before PL is found.
        if (open_quote != '\0') {
            if (ch == open_quote) open_quote = '\0';
        } else if (is_quote(ch)) {
            open_quote = ch;
        } else if (ch == target) {
            return i;
        }
    }
    // Also the answer when the target stands only after a quote that is never closed, as
    // everything behind that quote counts as quoted.
    return std::string_view::npos;
}

// The letters the attribute switches take, without N when the network attribute is not offered.
std::string offered_letters(std::string_view letters, bool network_attribute) {
    std::string result(letters);
    if (!network_attribute) result.erase(0, 1);
    return result;
}

// The output each parse starts from. A command without "=" therefore reaches the console case of
// choose_command_from_output and becomes Display, unless a switch names another command.
ParsedFilespec console_output() {
    ParsedFilespec output;
    output.drive = "KB";
    output.device = DeviceKind::console;
    return output;
}

Message error(MessageId id) {
    return Message{id, {}};
}

// Owns its text but only refers to the context, which must outlive the parser. The views that the
// take functions return point into text_, so text_ must not change during a run.
class CommandParser {
  public:
    CommandParser(std::string text, const ParseContext& context)
        : text_(std::move(text)), context_(context) {}

    ParseOutcome run() {
        result_.output = console_output();
        // Quotes are not considered here: the first slash of the text ends the operand part even
        // when it is quoted.
        const std::size_t first_slash = text_.find('/');
        if (auto failure = parse_output(first_slash)) return *failure;
        if (first_slash != std::string::npos) {
            if (auto failure = parse_switches(first_slash)) return *failure;
        }
        // Must come after the switches, which may name the command, and before check_command,
        // which uses command_row_ without testing it for null.
        choose_command_from_output();
        if (auto failure = check_command()) return *failure;
        // Worked out last, when check_command has already refused sort switches that the command
        // does not allow.
        result_.sort_key = sort_key();
        return result_;
    }

  private:
    std::optional<Message> parse_output(std::size_t first_slash) {
        const std::size_t input_end = first_slash == std::string::npos ? text_.size() : first_slash;
        std::size_t input_start = 0;
        // Only the part before the first slash is searched, so an "=" in a switch argument, as in
        // "/TFA=B", does not make an output.
        const std::size_t equals = find_unquoted(text_, '=', input_end);
        if (equals != std::string::npos) {
            auto output = parse_filespec(upper_cased(std::string_view(text_).substr(0, equals)),
                                         true, false, context_.files);
            if (!output.ok()) return output.error();
            result_.output = std::move(output.value());
            result_.output_given = true;
            // output_given can be cleared again later, for a rename or when a device word picks
            // the command; this flag keeps the fact that an "=" was typed.
            output_typed_ = true;
            result_.output_is_printer = result_.output.printer;
            input_start = equals + 1;
        }
        // In "B:=*.TXT/PL" the "=" is at 2 and the slash at 8, so the operand is the five
        // characters from 3 on, "*.TXT".
        result_.input_operand = text_.substr(input_start, input_end - input_start);
        return std::nullopt;
    }

    // Each pass starts on a slash and takes three characters, slash included, as the name. The
    // argument readers move position on, so the next pass starts where they stopped.
    std::optional<Message> parse_switches(std::size_t position) {
        while (position < text_.size()) {
            if (text_.size() - position < kSwitchNameLength)
                return error(MessageId::invalid_switch);
            const std::string name = upper_cased(text_.substr(position, kSwitchNameLength));
            position += kSwitchNameLength;
            // Commands are looked up first, so a name present in both tables would count as a
            // command.
            if (const CommandRow* row = find_typed_command(name)) {
                // A second command is refused even if it repeats the first, whereas a switch may
                // be given again.
                if (command_row_ != nullptr) return error(MessageId::invalid_switch_combination);
                command_row_ = row;
                if (auto failure = read_command_argument(*row, position)) return failure;
            } else if (const SwitchSpec* spec = find_switch(name)) {
                result_.switches[static_cast<std::size_t>(spec->id)] = true;
                if (auto failure = read_switch_argument(*spec, position)) return failure;
            } else {
                return error(MessageId::invalid_switch);
            }
            // Catches what a reader left behind: after "/UTA" in "/UTAB" the position is on B,
            // which cannot start a switch.
            if (position < text_.size() && text_[position] != '/')
                return error(MessageId::invalid_switch);
        }
        return std::nullopt;
    }

    // The argument from `position` up to the next "/" or the end; moves past it.
    std::string_view take_argument(std::size_t& position) const {
        std::size_t end = text_.find('/', position);
        if (end == std::string::npos) end = text_.size();
        const std::string_view argument = std::string_view(text_).substr(position, end - position);
        position = end;
        return argument;
    }

    // As take_argument, but a "/" between quotes does not end the argument.
    std::string_view take_quoted_argument(std::size_t& position) const {
        const std::string_view rest = std::string_view(text_).substr(position);
        const std::size_t length = find_unquoted(rest, '/', rest.size());
        // The search ran on the rest of the text, so its result is an offset from position and
        // must be added to it to index text_.
        const std::size_t end = length == std::string_view::npos ? text_.size() : position + length;
        const std::string_view argument = std::string_view(text_).substr(position, end - position);
        position = end;
        return argument;
    }

    // Commands without an argument leave position untouched; parse_switches then accepts only a
    // slash or the end of the text.
    std::optional<Message> read_command_argument(const CommandRow& row, std::size_t& position) {
        switch (row.id) {
            case CommandId::clear_attributes:
            case CommandId::set_attributes: {
                const std::string letters = upper_cased(take_argument(position));
                const std::string settable =
                    offered_letters(kSettableAttributes, context_.network_attribute);
                // All letters are checked before the cut to eight, so a wrong ninth letter is
                // still an error. Repeated letters are accepted.
                if (letters.empty() || letters.find_first_not_of(settable) != std::string::npos) {
                    return error(MessageId::invalid_attribute);
                }
                result_.attribute_letters = letters.substr(0, kMaxAttributeLetters);
                break;
            }
            case CommandId::destroy_files:
                result_.destroy = true;
                break;
            case CommandId::search_files:
                // The whole argument is consumed before the cut, so a longer text is shortened
                // instead of leaving a rest that parse_switches would refuse. Typed quotes stay in
                // the text and count towards the 40.
                result_.search_text =
                    std::string(take_quoted_argument(position).substr(0, kMaxSearchText));
                break;
            case CommandId::duplicates:
                // Turned on as if typed, so check_command tests it as well and the row of this
                // command has to allow it.
                result_.switches[static_cast<std::size_t>(SwitchId::use_tree)] = true;
                break;
            case CommandId::command_file:
            case CommandId::save_configuration: {
                // The file of /XC and /WC may also follow the command ("/XC JOBS"), as
                // users write it; it then stands for the operand in front.
                const std::string_view file = take_argument(position);
                if (!file.empty()) {
                    // A file may stand on one side only: "A/XC" and "/XCA" give the same operand,
                    // "A/XCB" is refused.
                    if (!result_.input_operand.empty())
                        return error(MessageId::invalid_command_syntax);
                    result_.input_operand = std::string(file);
                }
                break;
            }
            default:
                break;
        }
        return std::nullopt;
    }

    // The readers that receive the id test for one switch and treat any other as its partner, so a
    // further switch sharing such an argument kind needs its own case there.
    std::optional<Message> read_switch_argument(const SwitchSpec& spec, std::size_t& position) {
        switch (spec.argument) {
            case SwitchArgument::none:
                return std::nullopt;
            case SwitchArgument::attribute_letter:
                return read_attribute_letter(spec.id, position);
            case SwitchArgument::date_time:
                return read_date_time(spec.id, position);
            case SwitchArgument::option_a:
                return read_option_a(spec.id, position);
            case SwitchArgument::page_length:
                return read_page_length(position);
        }
        return std::nullopt;
    }

    std::optional<Message> read_attribute_letter(SwitchId id, std::size_t& position) {
        const std::string letter = upper_cased(take_argument(position));
        // D and V can be selected on but not set or cleared, hence a list of its own.
        const std::string selectable =
            offered_letters(kSelectableAttributes, context_.network_attribute);
        if (letter.size() != 1 || selectable.find(letter[0]) == std::string::npos) {
            return error(MessageId::invalid_attribute);
        }
        (id == SwitchId::select_clear ? result_.select_clear_attribute
                                      : result_.select_set_attribute) = letter[0];
        return std::nullopt;
    }

    std::optional<Message> read_date_time(SwitchId id, std::size_t& position) {
        const std::string_view digits = take_argument(position);
        if ((digits.size() != kDateLength && digits.size() != kDateTimeLength) ||
            !all_digits(digits)) {
            return error(MessageId::invalid_date_or_time);
        }
        const std::string date(digits.substr(0, kDateLength));
        // Ten digits such as 9501021530 split into 950102 and 1530. Without a time, four blanks
        // keep the field at its fixed width.
        const std::string time =
            digits.size() == kDateTimeLength ? std::string(digits.substr(kDateLength)) : "    ";
        if (id == SwitchId::after) {
            result_.after_date = date;
            result_.after_time = time;
        } else {
            result_.before_date = date;
            result_.before_time = time;
        }
        return std::nullopt;
    }

    std::optional<Message> read_option_a(SwitchId id, std::size_t& position) {
        // The letter is optional, and without it the field keeps its false. The bounds test must
        // come first, as the switch may end the text.
        if (position >= text_.size() || text_[position] == '/') return std::nullopt;
        if (upper(text_[position]) != 'A') return error(MessageId::invalid_switch);
        ++position;
        (id == SwitchId::use_tree ? result_.tree_without_asking : result_.ascii_append) = true;
        return std::nullopt;
    }

    std::optional<Message> read_page_length(std::size_t& position) {
        // No number means a default that depends on the output parsed earlier: with the context's
        // initial values, 60 for a printer and 25 - 1 = 24 for the screen. The range checks below
        // are not applied to it.
        if (position >= text_.size() || text_[position] == '/') {
            result_.page_length =
                result_.output_is_printer ? context_.printer_page_length : context_.screen_rows - 1;
            return std::nullopt;
        }
        const std::string_view number = take_argument(position);
        if (!all_digits(number)) return error(MessageId::invalid_page_length);
        long value = 0;
        for (const char digit : number) {
            value = value * 10 + (digit - '0');
            // Testing after each digit keeps value at or below 65535 * 10 + 9 = 655359, so a long
            // row of digits cannot overflow.
            if (value > kMaxPageLength) return error(MessageId::invalid_page_length);
        }
        // Zero can be judged only after the last digit, because leading zeros are accepted: "0060"
        // gives 60, "000" is an error.
        if (value == 0) return error(MessageId::invalid_page_length);
        result_.page_length = static_cast<int>(value);
        return std::nullopt;
    }

    // Without a named command the output decides: a device word means Display
    // or Print (and is not an output place), a drive or directory means Copy.
    void choose_command_from_output() {
        if (command_row_ != nullptr) return;
        switch (result_.output.device) {
            case DeviceKind::console:
                command_row_ = &command_row(CommandId::display);
                result_.output_given = false;
                break;
            case DeviceKind::printer:
                command_row_ = &command_row(CommandId::print);
                result_.output_given = false;
                break;
            // output_given is already true here: the starting output is the console, so no device
            // at all can only come from a typed output.
            case DeviceKind::none:
                command_row_ = &command_row(CommandId::copy);
                break;
        }
    }

    std::optional<Message> check_command() {
        const CommandRow& row = *command_row_;
        result_.command = row.id;
        result_.command_name = std::string(command_name_field(row));
        result_.op_name = op_name_field(row);
        // Walks the table and not the typed text, so switches turned on by a command are checked
        // too.
        for (const auto& spec : switch_table()) {
            if (result_.has(spec.id) && !allows_switch(row, spec.id)) {
                return error(MessageId::invalid_switch_combination);
            }
        }
        // For /RF the output is the new name, not a place to write to; it is
        // still required, as there is nothing to rename to without it.
        if (row.id == CommandId::rename_files) {
            result_.output_given = false;
            if (!output_typed_) return error(MessageId::invalid_command_syntax);
            // Leaves before the general output rule, which would take the output_given just
            // cleared for a missing output.
            return std::nullopt;
        }
        // A device word that chose the command no longer counts as an output here. Rows with
        // neither of these two rules accept a command with or without one.
        if ((row.output == OutputRule::not_allowed && result_.output_given) ||
            (row.output == OutputRule::required && !result_.output_given)) {
            return error(MessageId::invalid_command_syntax);
        }
        return std::nullopt;
    }

    // The first match wins when several sort switches are on: date beats extension, extension
    // beats size, and size beats unsorted.
    SortKey sort_key() const {
        if (result_.has(SwitchId::sort_date)) return SortKey::date_time;
        if (result_.has(SwitchId::sort_extension)) return SortKey::extension;
        if (result_.has(SwitchId::sort_size)) return SortKey::size;
        if (result_.has(SwitchId::unsorted)) return SortKey::unsorted;
        return SortKey::name;
    }

    std::string text_;
    const ParseContext& context_;
    ParseResult result_;
    // Null until a command is known, which is also how a second command name is noticed.
    const CommandRow* command_row_ = nullptr;
    bool output_typed_ = false;
};

}  // namespace

ParseOutcome parse_command(std::string_view command_text, const ParseContext& context) {
    std::string compact = without_blanks(command_text);
    if (compact == "*") return EndProgram{};
    if (compact == "?") return OpenMenus{};
    // Tested before any splitting, so an expression may hold "=" or slashes that CommandParser
    // would take as its own.
    if (contains_evaluator_switch(compact)) {
        // The evaluator sees the blanks as typed, unless "/MA" itself was only
        // formed by removing them.
        if (contains_evaluator_switch(command_text)) {
            return EvaluateExpression{std::string(command_text)};
        }
        // For "/M A 1 + 2" the switch exists only in the compact form, so "/MA1+2" is handed on.
        return EvaluateExpression{std::move(compact)};
    }
    return CommandParser(std::move(compact), context).run();
}

}  // namespace tuvo
