// The command-line parser: command choice, switches and their arguments, the
// checks against the command table, and the whole commands.
#include "command/vocabulary/parser.h"

#include <gtest/gtest.h>

#include <random>

namespace tuvo {
namespace {

// The tests hand a command text and a context to the parser and look at which alternative the
// returned outcome holds. Texts that should be accepted go through parsed(), which unwraps a file
// command and records a failure for anything else; rejected texts and whole commands go through
// parse() and are unwrapped in the test. The context names drives A to D with C current, so a name
// without a drive resolves to C: and Q: is unknown. Tests that need other settings change their
// own copy, so no state passes between them.
ParseContext test_context() {
    ParseContext context;
    context.files.drive_list = "ABCD";
    context.files.current_drive = 'C';
    return context;
}

ParseOutcome parse(std::string_view text, const ParseContext& context = test_context()) {
    return parse_command(text, context);
}

// A failure here is recorded without stopping the test, because the fatal assertions cannot be
// used in a function that returns a value. The caller then goes on with a default ParseResult, so
// its own expectations may fail too; the first failure, which names the text, is the one to read.
ParseResult parsed(std::string_view text, const ParseContext& context = test_context()) {
    ParseOutcome outcome = parse(text, context);
    if (const auto* message = std::get_if<Message>(&outcome)) {
        ADD_FAILURE() << text << " gave " << message_line(*message);
        return {};
    }
    if (!std::holds_alternative<ParseResult>(outcome)) {
        ADD_FAILURE() << text << " is not a file command";
        return {};
    }
    return std::get<ParseResult>(outcome);
}

TEST(Parser, CommandChosenByNameOrOutput) {
    struct Case {
        std::string_view text;
        CommandId command;
        bool output_given;
        bool printer;
    };
    // An output before "=" does not by itself mean output_given: printer and console devices leave
    // it false, and so does the new name of /RF. Without a switch the output picks the command, so
    // B:=*.TXT copies and LP:=*.TXT prints; with one the switch decides, as in LIST.TXT=*.* /LD,
    // which stays a listing but keeps its output.
    const Case cases[] = {
        {"*.TXT", CommandId::display, false, false},
        {"*.*", CommandId::display, false, false},
        {"LP:=*.TXT", CommandId::print, false, true},
        {"LPT1:=*.TXT", CommandId::print, false, true},
        {"LST:=*.TXT", CommandId::print, false, true},
        {"CON:=*.TXT", CommandId::display, false, false},
        {"KBD:=*.TXT", CommandId::display, false, false},
        {"B:=*.TXT", CommandId::copy, true, false},
        {"b:=*.txt/co", CommandId::copy, true, false},
        {"\\BACKUP=*.TXT", CommandId::copy, true, false},
        {"NEW=OLD /RF", CommandId::rename_files, false, false},
        {"/LD", CommandId::long_listing, false, false},
        {"LIST.TXT=*.* /LD", CommandId::long_listing, true, false},
        {"/is", CommandId::system_information, false, false},
        {"A: /CX", CommandId::change_drive, false, false},
    };
    for (const auto& c : cases) {
        const ParseResult result = parsed(c.text);
        EXPECT_EQ(result.command, c.command) << c.text;
        EXPECT_EQ(result.output_given, c.output_given) << c.text;
        EXPECT_EQ(result.output_is_printer, c.printer) << c.text;
    }
}

TEST(Parser, RejectedCommands) {
    struct Case {
        std::string_view text;
        Message message;
    };
    // The messages separate switches that exist but clash (/LD/SD) from text that is no switch
    // (/LD/XX), and both from a wrong set of operands, such as /MF without an output or /DE with
    // one. A device message carries the device's name without its number, so COM1: is reported as
    // COM:.
    const Case cases[] = {
        {"/LD/SD", {MessageId::invalid_switch_combination, {}}},
        {"/LD/FF", {MessageId::invalid_switch_combination, {}}},
        {"B:=*.*/MF/LD", {MessageId::invalid_switch_combination, {}}},
        {"*.*/DD/CO", {MessageId::invalid_switch_combination, {}}},
        {"B:=*.* /PL", {MessageId::invalid_switch_combination, {}}},
        {"/LD/XX", {MessageId::invalid_switch, {}}},
        {"/L", {MessageId::invalid_switch, {}}},
        {"*.*/CO/", {MessageId::invalid_switch, {}}},
        {"*.*/LDX", {MessageId::invalid_switch, {}}},
        {"*.*/COX", {MessageId::invalid_switch, {}}},
        {"X/LD=Y", {MessageId::invalid_switch, {}}},
        {"A:=*.* /DE", {MessageId::invalid_command_syntax, {}}},
        {"*.* /MF", {MessageId::invalid_command_syntax, {}}},
        {"*.TXT /RF", {MessageId::invalid_command_syntax, {}}},
        {"A:=/IS", {MessageId::invalid_command_syntax, {}}},
        {"PRN:=*.TXT", {MessageId::invalid_device, "PRN:"}},
        {"COM1:=*.TXT", {MessageId::invalid_device, "COM:"}},
        {"Q:=*.TXT", {MessageId::invalid_device, "Q:"}},
        {"*:=*.TXT", {MessageId::invalid_device, "*:"}},
    };
    for (const auto& c : cases) {
        const ParseOutcome outcome = parse(c.text);
        // The fatal check has to come first, since std::get throws when the outcome holds another
        // alternative.
        ASSERT_TRUE(std::holds_alternative<Message>(outcome)) << c.text;
        // Comparing the finished lines checks the inserted device name as well as the message id.
        EXPECT_EQ(message_line(std::get<Message>(outcome)), message_line(c.message)) << c.text;
    }
}

TEST(Parser, BlanksAnywhereGiveTheSameCommand) {
    // The last text has blanks between the letters of a switch, so blanks must be dropped before
    // switch names are matched.
    for (const std::string_view text : {"/LD/UT", "/UT/LD", "/LD /UT", " / L D / U T "}) {
        const ParseResult result = parsed(text);
        EXPECT_EQ(result.command, CommandId::long_listing) << text;
        EXPECT_TRUE(result.has(SwitchId::use_tree)) << text;
    }
}

TEST(Parser, NamesOperandsAndOutput) {
    const ParseResult copy = parsed("B:\\DEST=A:\\SRC\\*.C,*.H /CO");
    EXPECT_EQ(copy.command_name, "  ");
    EXPECT_EQ(copy.op_name, "Copy         ");
    EXPECT_EQ(copy.input_operand, "A:\\SRC\\*.C,*.H");
    EXPECT_EQ(copy.output.drive, "B");
    EXPECT_EQ(copy.output.path, "\\");
    EXPECT_EQ(copy.output.normalized, "B:DEST    .???");
    EXPECT_TRUE(copy.has(SwitchId::confirm));

    const ParseResult display = parsed("*.TXT");
    EXPECT_EQ(display.command_name, "B:");
    EXPECT_EQ(display.output.drive, "KB");
    EXPECT_EQ(display.output.device, DeviceKind::console);
    EXPECT_EQ(display.input_operand, "*.TXT");

    EXPECT_EQ(parsed("LPT1:=X").command_name, "P:");
    EXPECT_EQ(parsed("LPT1:=X").output.drive, "LPT");

    const ParseResult rename = parsed("NEW.*=OLD.* /RF");
    EXPECT_EQ(rename.output.normalized, "C:NEW     .???");
    EXPECT_EQ(rename.input_operand, "OLD.*");

    // The "=" inside the quotes belongs to the name; the one after the closing quote divides
    // output from input.
    const ParseResult quoted = parsed("\"A=B\"=*.*");
    EXPECT_EQ(quoted.command, CommandId::copy);
    EXPECT_EQ(quoted.input_operand, "*.*");
}

TEST(Parser, DatesOfAfterAndBefore) {
    const ParseResult date = parsed("*.* /AF870101");
    EXPECT_TRUE(date.has(SwitchId::after));
    EXPECT_EQ(date.after_date, "870101");
    // A date without a time leaves four blanks, not an empty string.
    EXPECT_EQ(date.after_time, "    ");
    const ParseResult both = parsed("*.* /BE8701011230/AF861231");
    EXPECT_EQ(both.before_date, "870101");
    EXPECT_EQ(both.before_time, "1230");
    EXPECT_EQ(both.after_date, "861231");
    // Six digits give a date and ten a date with a time. These texts have five, none, none before
    // another switch, eight, six characters with letters among them, and eleven.
    for (const std::string_view text : {"*.* /AF87011", "*.* /AF", "*.*/AF/CO", "*.*/BE87010112",
                                        "*.*/AF8701AB", "*.*/BE87010112301"}) {
        const ParseOutcome outcome = parse(text);
        ASSERT_TRUE(std::holds_alternative<Message>(outcome)) << text;
        EXPECT_EQ(std::get<Message>(outcome).id, MessageId::invalid_date_or_time) << text;
    }
}

TEST(Parser, AttributeLetters) {
    EXPECT_EQ(parsed("*.* /BCA").select_clear_attribute, 'A');
    EXPECT_EQ(parsed("*.* /bsd").select_set_attribute, 'D');
    EXPECT_EQ(parsed("*.* /ACRH").attribute_letters, "RH");
    // Letters are raised to upper case, and repeated ones are kept in the order typed, here up to
    // eight.
    EXPECT_EQ(parsed("*.* /ASrhsarhsa").attribute_letters, "RHSARHSA");
    // /BC takes exactly one letter, so both AH and nothing fail. D is accepted by /BS above but
    // refused by /AC, and N is refused until the context sets network_attribute.
    for (const std::string_view text :
         {"*.* /BCAH", "*.* /BC", "*.* /BCX", "*.* /BCN", "*.* /ACD", "*.* /AC", "*.* /ACN"}) {
        const ParseOutcome outcome = parse(text);
        ASSERT_TRUE(std::holds_alternative<Message>(outcome)) << text;
        EXPECT_EQ(std::get<Message>(outcome).id, MessageId::invalid_attribute) << text;
    }
    ParseContext network = test_context();
    network.network_attribute = true;
    EXPECT_EQ(parsed("*.* /ACN", network).attribute_letters, "N");
    EXPECT_EQ(parsed("*.* /BSN", network).select_set_attribute, 'N');
}

TEST(Parser, PageLength) {
    EXPECT_EQ(parsed("*.* /PL66").page_length, 66);
    EXPECT_EQ(parsed("*.* /PL65535").page_length, 65535);
    EXPECT_EQ(parsed("*.* /PL1").page_length, 1);
    EXPECT_EQ(parsed("*.* /PL").page_length, 24);
    EXPECT_EQ(parsed("*.* /PL/CO").page_length, 24);
    EXPECT_EQ(parsed("LP:=*.* /PL").page_length, 60);
    ParseContext tall = test_context();
    tall.screen_rows = 43;
    tall.printer_page_length = 66;
    // The screen default is one less than the rows, 43 - 1 = 42, while the printer default is its
    // page length unchanged.
    EXPECT_EQ(parsed("*.* /PL", tall).page_length, 42);
    EXPECT_EQ(parsed("LST:=*.* /PL", tall).page_length, 66);
    // Accepted lengths run from 1 to 65535. The last number does not fit in 64 bits, so it must be
    // refused and not wrapped into the range.
    for (const std::string_view text :
         {"*.* /PL0", "*.* /PL65536", "*.* /PLX", "*.* /PL-5", "*.* /PL99999999999999999999"}) {
        const ParseOutcome outcome = parse(text);
        ASSERT_TRUE(std::holds_alternative<Message>(outcome)) << text;
        EXPECT_EQ(std::get<Message>(outcome).id, MessageId::invalid_page_length) << text;
    }
}

TEST(Parser, OptionLetterA) {
    EXPECT_TRUE(parsed("*.* /LD /UTA").tree_without_asking);
    EXPECT_TRUE(parsed("*.* /LD /UTa").tree_without_asking);
    EXPECT_FALSE(parsed("*.* /LD /UT").tree_without_asking);
    EXPECT_TRUE(parsed("B:=*.* /CCA").ascii_append);
    EXPECT_FALSE(parsed("B:=*.* /CC").ascii_append);
    // Only a single A may follow these switches; another letter or a second A makes the switch
    // invalid.
    for (const std::string_view text : {"*.* /LD /UTB", "B:=*.* /CCX", "*.*/UTAA"}) {
        const ParseOutcome outcome = parse(text);
        ASSERT_TRUE(std::holds_alternative<Message>(outcome)) << text;
        EXPECT_EQ(std::get<Message>(outcome).id, MessageId::invalid_switch) << text;
    }
}

TEST(Parser, SortKey) {
    EXPECT_EQ(parsed("/LD").sort_key, SortKey::name);
    // Neither the first nor the last sort switch simply wins: /DS beats a later /SS, while /ES
    // beats an earlier one. The choice follows a precedence among the keys, in which /US gives way
    // to /SS.
    EXPECT_EQ(parsed("/LD/DS/SS").sort_key, SortKey::date_time);
    EXPECT_EQ(parsed("/LD/SS/ES").sort_key, SortKey::extension);
    EXPECT_EQ(parsed("/LD/US/SS").sort_key, SortKey::size);
    EXPECT_EQ(parsed("/LD/US").sort_key, SortKey::unsorted);
}

TEST(Parser, CommandArguments) {
    EXPECT_EQ(parsed("*.C /TFHello").search_text, "Hello");
    // Unquoted blanks are dropped from the search text, but its case is kept.
    EXPECT_EQ(parsed("*.C /TF hello world").search_text, "helloworld");
    // Quotes keep the slash from starting a switch and stay in the stored text; after the closing
    // quote /CO is a switch again.
    const ParseResult quoted = parsed("*.C /TF\"a/b\"/CO");
    EXPECT_EQ(quoted.search_text, "\"a/b\"");
    EXPECT_TRUE(quoted.has(SwitchId::confirm));
    // An "=" after /TF is part of the text and does not make *.C an output.
    EXPECT_EQ(parsed("*.C /TFx=1").search_text, "x=1");
    EXPECT_EQ(parsed("*.C /TF").search_text, "");
    // Text beyond 40 characters is cut off without a message.
    EXPECT_EQ(parsed("*.C /TF" + std::string(50, 'q')).search_text, std::string(40, 'q'));
    EXPECT_TRUE(parsed("*.* /DF").destroy);
    EXPECT_FALSE(parsed("*.* /DE").destroy);
    const ParseResult duplicates = parsed("*.* /DD");
    // /DD turns on the tree switch although /UT was not typed.
    EXPECT_TRUE(duplicates.has(SwitchId::use_tree));
    EXPECT_EQ(duplicates.op_name, "Duplicates of");
}

TEST(Parser, WholeCommands) {
    EXPECT_TRUE(std::holds_alternative<EndProgram>(parse("*")));
    EXPECT_TRUE(std::holds_alternative<EndProgram>(parse(" * ")));
    EXPECT_TRUE(std::holds_alternative<OpenMenus>(parse("?")));
    EXPECT_EQ(parsed("*.*").command, CommandId::display);
    EXPECT_EQ(parsed("?.*").command, CommandId::display);

    struct Case {
        std::string_view text;
        std::string_view handed_on;
    };
    // The expression may stand on either side of /MA, which also overrides /LD. Blanks and case in
    // the expression part are handed on as typed, but blanks inside the switch are removed: "/ M
    // A" becomes "/MA".
    const Case cases[] = {
        {"12+3/MA", "12+3/MA"},     {"/MA12+3", "/MA12+3"}, {"3 +4/ma", "3 +4/ma"},
        {"*.*/LD/MA", "*.*/LD/MA"}, {"3+4/ M A", "3+4/MA"},
    };
    for (const auto& c : cases) {
        const ParseOutcome outcome = parse(c.text);
        ASSERT_TRUE(std::holds_alternative<EvaluateExpression>(outcome)) << c.text;
        EXPECT_EQ(std::get<EvaluateExpression>(outcome).command_text, c.handed_on);
    }
}

// Whatever bytes arrive, the parser answers with a command, a whole command or
// a message, and a command it accepts has well-formed fields.
TEST(Parser, AnyBytesGiveAnAnswer) {
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(20240601);
    const std::string_view likely = "/=:*?.,\"'\\+- ABCDEFLMPQRSTUXabcdlmtu0123456789";
    const ParseContext context = test_context();
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 90, ' ');
        for (char& ch : text) {
            // About one character in four is an arbitrary byte, zero and values above 127
            // included; the rest come from characters that form commands, so that many texts get
            // past the first checks.
            ch = random() % 4 == 0 ? static_cast<char>(random() % 256)
                                   : likely[random() % likely.size()];
        }
        const ParseOutcome outcome = parse_command(text, context);
        if (const auto* result = std::get_if<ParseResult>(&outcome)) {
            const int number = static_cast<int>(result->command);
            EXPECT_TRUE(number >= 1 && number <= kCommandCount) << text;
            // These widths are fixed: shorter names are padded with blanks, as "Copy" is with
            // nine.
            EXPECT_EQ(result->op_name.size(), 13u) << text;
            EXPECT_EQ(result->command_name.size(), 2u) << text;
            EXPECT_LE(result->search_text.size(), 40u) << text;
            EXPECT_LE(result->attribute_letters.size(), 8u) << text;
            EXPECT_EQ(result->input_operand.find('/'), std::string::npos) << text;
        } else if (const auto* message = std::get_if<Message>(&outcome)) {
            EXPECT_FALSE(message_line(*message).empty());
        }
    }
}

}  // namespace
}  // namespace tuvo

namespace tuvo {
namespace {

// The file name may stand before or after /XC and /WC and reaches the same operand field, but
// giving it on both sides, as A and B in A/XCB, is a syntax error.
TEST(Parser, FileOfCommandFileAndSaveMayFollowTheCommand) {
    struct Case {
        std::string text;
        std::string operand;
    };
    const Case cases[] = {
        {"/XC JOBS", "JOBS"},   {"JOBS/XC", "JOBS"}, {"/XC BATCH.CMD", "BATCH.CMD"},
        {"/WC SETUP", "SETUP"}, {"/WC C:", "C:"},    {"SETUP/WC", "SETUP"}};
    for (const auto& c : cases)
        EXPECT_EQ(parsed(c.text).input_operand, c.operand) << c.text;
    ParseOutcome both = parse("A/XCB");
    ASSERT_TRUE(std::holds_alternative<Message>(both));
    EXPECT_EQ(std::get<Message>(both).id, MessageId::invalid_command_syntax);
}

}  // namespace
}  // namespace tuvo
