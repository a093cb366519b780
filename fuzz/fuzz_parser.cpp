// Feeds arbitrary bytes to the command parser, and what it accepts on to the
// parsers and evaluator behind it: none of them may crash, hang or misbehave.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "command/vocabulary/filespec.h"
#include "command/vocabulary/parser.h"
#include "tools/evaluator.h"

// Runs one input through the command parser and then through whatever its outcome leads to: a
// message is turned into its line, an expression is evaluated, and a parsed command has its input
// operand read as a filespec. The results are dropped, since reaching the code is all that counts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    tuvo::ParseContext context;
    context.files.drive_list = "ACD";
    context.files.current_drive = 'C';
    // Taken from the parity of the size, so both settings occur without spending an input byte: 4
    // bytes give true, 5 give false.
    context.network_attribute = size % 2 == 0;

    const tuvo::ParseOutcome outcome = tuvo::parse_command(text, context);
    if (const auto* message = std::get_if<tuvo::Message>(&outcome)) {
        (void)tuvo::message_line(*message);
    } else if (const auto* expression = std::get_if<tuvo::EvaluateExpression>(&outcome)) {
        (void)tuvo::evaluate_command(expression->command_text);
    } else if (const auto* command = std::get_if<tuvo::ParseResult>(&outcome)) {
        for (const bool directory_operand : {false, true}) {
            // A fresh copy each turn, so context.files stays unchanged for the call after the
            // branches.
            tuvo::FilespecContext files = context.files;
            files.directory_operand = directory_operand;
            const auto input = tuvo::parse_filespec(command->input_operand, false, true, files);
            if (input.ok() && !input.value().normalized.empty() &&
                !command->output.normalized.empty()) {
                (void)tuvo::derive_output_name(command->output.normalized, input.value().normalized,
                                               files.drive_list);
                (void)tuvo::default_command_file_extension(input.value().normalized);
            }
        }
    }
    (void)tuvo::derive_output_name(text, text, context.files.drive_list);
    // Refused text ends here as well, as an ordinary run.
    return 0;
}
