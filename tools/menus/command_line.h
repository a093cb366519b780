// The command line the menus build from the answers of their forms: one line
// of TUVO's command language without blanks,
//   [output "="] input [command name [attribute letters]] {switch [value]}
// cut at the 77 characters the input line holds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "command/vocabulary/command_table.h"

namespace tuvo {

struct ChosenOption {
    SwitchId id;
    std::string value;  // what follows the switch name; empty when nothing does
};

struct CommandAnswers {
    std::string operand;            // the first field (with its default filled in); may be empty
    std::string output;             // the second field, or the device of Display and Print
    std::string attribute_letters;  // /AC and /AS: the marked attributes
    std::vector<ChosenOption> options;  // in the order of the option list
};

// The line for a command of the command table. Commands whose name is not a
// switch (Copy, Display, Print) are told apart by their output alone.
std::string build_command_line(const CommandRow& row, const CommandAnswers& answers);

// The line of the Math expression form: the expression, "/MA" and the base.
std::string build_math_line(std::string_view expression, std::string_view base);

}  // namespace tuvo
