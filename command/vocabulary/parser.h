// The command-line parser: takes one TUVO command apart into the command it
// names, its output specification, its input operand text and its switches
// with their arguments, checks them against the command table, and answers
// with the validated parse result or the one message that rejects it. Three
// whole commands are told apart first: "*" (end), "?" (menus) and any text
// holding "/MA" (the expression evaluator).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <variant>

#include "command/vocabulary/command_table.h"
#include "command/vocabulary/file_entry.h"
#include "command/vocabulary/filespec.h"
#include "command/vocabulary/messages.h"

namespace tuvo {

// What the parser needs to know about the running program.
struct ParseContext {
    FilespecContext files;           // drive list and current drive
    bool network_attribute = false;  // the attribute letter N is offered
    int screen_rows = 25;            // /PL without a number: rows - 1 on the screen
    int printer_page_length = 60;    // /PL without a number with a printer (PAGELN)
};

// A validated command.
struct ParseResult {
    CommandId command = CommandId::display;
    std::string command_name = "B:";  // characters 2-3 of the row's name
    std::string op_name;              // 13 characters
    bool output_given = false;        // an output place (not a device, not /RF's new name)
    ParsedFilespec output;            // the text before "="; device "KB" when none
    bool output_is_printer = false;
    std::string input_operand;                  // between "=" (or the start) and the first "/"
    std::array<bool, kSwitchCount> switches{};  // in switch order
    std::string attribute_letters;              // /AC, /AS: up to 8 of "NRHSA"
    char select_clear_attribute = ' ';          // /BC
    char select_set_attribute = ' ';            // /BS
    std::string after_date = "      ";          // /AF: YYMMDD
    std::string after_time = "    ";            // /AF: HHMM, blank when only a date was typed
    std::string before_date = "      ";         // /BE
    std::string before_time = "    ";
    int page_length = 0;               // /PL: 1 to 65,535
    std::string search_text;           // /TF: up to 40 characters, case kept
    bool tree_without_asking = false;  // /UT A
    bool ascii_append = false;         // /CC A
    bool destroy = false;              // /DF
    SortKey sort_key = SortKey::name;

    // Whether a switch was given.
    bool has(SwitchId id) const { return switches[static_cast<std::size_t>(id)]; }
};

// The whole command "*": end the program.
struct EndProgram {};
// The whole command "?": open the menus.
struct OpenMenus {};
// A command holding "/MA": the text to hand to the expression evaluator
// (evaluate_command), blanks kept.
struct EvaluateExpression {
    std::string command_text;
};

using ParseOutcome = std::variant<ParseResult, EndProgram, OpenMenus, EvaluateExpression, Message>;

// Parses one TUVO command (one piece of an input line).
ParseOutcome parse_command(std::string_view command_text, const ParseContext& context);

}  // namespace tuvo
