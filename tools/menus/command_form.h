// The forms that follow the choice of a command: the Attributes list of /AC
// and /AS, the operand and output fields, the option list, and the value of
// each chosen option (dates, page length, an attribute); and the Math
// expression form. What each form asks is read from the command table and the
// switch table, so the fields and options always match what the parser takes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "command/vocabulary/program_state.h"
#include "tools/menus/menu_tables.h"

namespace tuvo {

// One field of a form.
struct FormField {
    int column = 5;
    int row = 19;
    std::string prompt;  // the label and what stands between it and the entry
    std::size_t capacity = 40;
    bool numeric = false;                     // digits, "." and "-" only
    std::optional<std::string> default_hint;  // shown after the Enter symbol; none: "No default"
    bool required = false;                    // an empty answer asks again
    std::string fill_in;  // what an empty answer puts into the field and the line
    int topic = 3;
};

// What the defaults depend on.
struct FormContext {
    char drive = 'C';       // the current drive
    std::string tree_root;  // where the last tree was found, as "C:\WORK"; empty when none
    int screen_rows = 25;
    int page_length = 60;  // the printer's page length
};

FormContext form_context(const ProgramState& state);

// The field of the command's operand; none for a command without one.
std::optional<FormField> operand_field(const CommandRow& row, const FormContext& context);

// The field of the command's output (the output itself, or a spool file); none when it has none.
std::optional<FormField> output_field(const CommandRow& row);

// What stands before "=" when the output is not asked: the device of Display and Print.
std::string output_preset(const CommandRow& row);

// Whether the command names the attributes to change (/AC, /AS).
bool asks_attribute_letters(const CommandRow& row);

// The value field of a date option (date_after or date_before).
FormField date_field(OptionValue which);

// The value field of the page length.
FormField page_length_field(const CommandRow& row, const FormContext& context);

// What a page-length answer appends: a number without leading zeros, nothing for 0 or nothing.
std::string page_length_value(std::string_view typed);

// The two fields of the Math expression form.
FormField math_base_field();
FormField math_expression_field();

// Asks a command's forms and builds its line; none when Esc asks to start again at the bar.
std::optional<std::string> ask_command_line(ProgramState& state, const CommandRow& row);

// Asks the Math expression form; none after Esc.
std::optional<std::string> ask_math_line(ProgramState& state);

}  // namespace tuvo
