// The command language through the real program: every parse error shows its
// exact message, the calculator answers at the prompt, and no command text of
// any bytes or length crashes or hangs TUVO. (An expression with a blank after
// its first word, such as "3 +4/MA", is a shell command at the prompt.)
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <variant>

#include "command/vocabulary/line_split.h"
#include "command/vocabulary/messages.h"
#include "command/vocabulary/parser.h"
#include "command/vocabulary/program_state.h"
#include "tests/support/run_tuvo.h"
#include "tools/evaluator.h"

namespace tuvo::test {
namespace {

std::string first_row_of(const TempDir& dir, const std::string& command) {
    auto r = run_tuvo(
        {.args = {"--drive", "C=" + dir.path().string(), "--", command}, .cwd = dir.path()});
    // A numbered message ends a one-shot run with status 1, a result with 0.
    const bool message = !r.rows().empty() && r.rows().front().size() > 3 &&
                         r.rows().front()[0] == 'X' && r.rows().front()[3] == '-';
    EXPECT_EQ(r.exit_code, message ? 1 : 0) << command << "\n" << r.err;
    auto rows = r.rows();
    return rows.empty() ? std::string() : rows.front();
}

TEST(CommandLine, ParseErrorsShowTheirExactMessages) {
    TempDir dir;
    struct Case {
        std::string command;
        std::string message;
    };
    const Case cases[] = {
        {"/LD/SD", "X02-Invalid switch combination"},
        {"/LD/FF", "X02-Invalid switch combination"},
        {"/LD/XX", "X01-Invalid switch"},
        {"/L", "X01-Invalid switch"},
        {"A:=*.* /DE", "X06-Invalid device - A:"},
        {"C:=*.* /DE", "X03-Invalid command syntax"},
        {"*.* /MF", "X03-Invalid command syntax"},
        {"PRN:=*.TXT", "X06-Invalid device - PRN:"},
        {"/AF87011", "X24-Invalid date or time"},
        {"/AF", "X24-Invalid date or time"},
        {"/BCAH", "X05-Invalid attribute"},
        {"/ACD", "X05-Invalid attribute"},
        {"/PL0", "X19-Page length must range from 1 to 65,535"},
        {"/PL65536", "X19-Page length must range from 1 to 65,535"},
        {"/PLX", "X19-Page length must range from 1 to 65,535"},
        {"/SD/UTB", "X01-Invalid switch"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(first_row_of(dir, c.command), c.message) << c.command;
}

TEST(CommandLine, CalculatorAnswersAsTheEvaluatorSays) {
    TempDir dir;
    struct Case {
        std::string command;
        std::string shown;
    };
    const Case cases[] = {
        {"100+20/MA", "120"},
        {"100+20/MA16", "78"},
        {"100+20/MAH", "78"},
        {"-5/MA", "-5"},
        {"5*-3/MA", "-3"},
        {"\"A/MA", "65"},
        {"'+/MA", "43"},
        {"\"A\"+1/MA", "66"},
        {"\"A+1/MA", "65"},
        {"FF,16/MA", "255"},
        {"ff,h+1/MA", "256"},
        {"0.8,16/MA", "0.5"},
        {"12,2/MA", "X17-Invalid number - 12,2"},
        {"10/MA17", "X18-Base must range from 2 to 16 - 17"},
        {"12&10/MA", "8"},
        {"12U3/MA", "15"},
        {"12x10/MA", "6"},
        {"7/2/MA", "3.5"},
        {"2/3/MA", "0.666666"},
        {"255/MA16", "FF"},
        {"10/MA2", "1010"},
        {"2+3*4/MA", "20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(first_row_of(dir, c.command), c.shown) << c.command;
}

// What the parser makes of a command text that runs alone at start-up (one
// piece, within the line's capacity) and goes to TUVO, not the shell: the one
// line the program must show for it, when the parser answers with a message or
// a value that fits a row in plain ASCII.
std::optional<std::string> expected_line(const std::string& command) {
    if (command.size() > MainLoopState::kLineCapacity) return std::nullopt;
    std::size_t scan = 0;
    const std::string piece = take_piece(command, scan, '|');
    if (scan < command.size() || piece.empty() || piece.front() == '=' || piece.front() == '~' ||
        classify_piece(piece) != PieceKind::tuvo_command) {
        return std::nullopt;
    }
    ParseContext context;
    context.files.drive_list = "C";
    context.files.current_drive = 'C';
    const ParseOutcome outcome = parse_command(piece, context);
    std::string line;
    if (const auto* message = std::get_if<Message>(&outcome)) {
        line = message_line(*message);
    } else if (const auto* expression = std::get_if<EvaluateExpression>(&outcome)) {
        const Result<std::string> value = evaluate_command(expression->command_text);
        line = value.ok() ? value.value() : message_line(value.error());
    } else {
        return std::nullopt;
    }
    const bool plain =
        std::all_of(line.begin(), line.end(), [](char ch) { return ch >= 0x20 && ch < 0x7F; });
    if (!plain || line.size() > 80) return std::nullopt;
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

TEST(CommandLine, AnyCommandTextEndsInAResultOrAMessage) {
    TempDir dir;
    std::mt19937 random(20261222);
    const std::string alphabet = "/=*?.:\\,()+-\"'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 |";
    int answered = 0;
    for (int run = 0; run < 40; ++run) {
        // Texts of the alphabet fit the line; raw bytes run past it as well.
        std::size_t length = random() % (run % 2 == 0 ? MainLoopState::kLineCapacity + 1 : 120);
        std::string command;
        for (std::size_t i = 0; i < length; ++i) {
            command += run % 2 == 0 ? alphabet[random() % alphabet.size()]
                                    : static_cast<char>(1 + random() % 255);
        }
        auto r = run_tuvo({.args = {"--drive", "C=" + dir.path().string(), "--", command},
                           .keys = "{Enter}{Esc}",
                           .cwd = dir.path(),
                           .timeout_seconds = 20});
        // 0 or 1, or the status of a shell command that ended the run; never a signal.
        EXPECT_TRUE(r.exit_code >= 0 && r.exit_code < 128) << "command bytes: " << command << "\n"
                                                           << r.err;
        if (const std::optional<std::string> line = expected_line(command)) {
            ++answered;
            const auto rows = r.rows();
            EXPECT_EQ(rows.empty() ? std::string() : rows.front(), *line)
                << "command bytes: " << command;
            if (line->size() > 3 && line->front() == 'X' && (*line)[3] == '-') {
                EXPECT_EQ(r.exit_code, 1) << "command bytes: " << command;
            }
        }
    }
    // The random texts reach the parser's messages, not only the shell.
    EXPECT_GE(answered, 5);
}

}  // namespace
}  // namespace tuvo::test
