// Building the command line from the answers.
#include "tools/menus/command_line.h"

#include "command/vocabulary/program_state.h"
#include "platform/text.h"

namespace tuvo {
namespace {

// A longer line loses its end without notice, so the last switches, or the base of a Math line, go
// first.
std::string within_capacity(std::string line) {
    if (line.size() > MainLoopState::kLineCapacity) line.resize(MainLoopState::kLineCapacity);
    return line;
}

}  // namespace

std::string build_command_line(const CommandRow& row, const CommandAnswers& answers) {
    std::string line;
    // An output of blanks alone counts as none and adds no "=".
    const std::string_view output = trim_right(answers.output);
    if (!output.empty()) {
        line += output;
        line += '=';
    }
    line += answers.operand;
    // For a name without a slash, any attribute letters are dropped along with the name.
    if (row.name.starts_with('/')) {
        line += row.name;
        line += answers.attribute_letters;
    }
    for (const ChosenOption& option : answers.options) {
        line += switch_spec(option.id).name;
        line += option.value;
    }
    return within_capacity(std::move(line));
}

std::string build_math_line(std::string_view expression, std::string_view base) {
    std::string line(expression);
    // The order matters: evaluate_command takes what follows the first "/MA" as the base, so
    // "10+5" and "16" become "10+5/MA16", shown as F.
    line += command_row(CommandId::evaluate).name;
    line += base;
    return within_capacity(std::move(line));
}

}  // namespace tuvo
