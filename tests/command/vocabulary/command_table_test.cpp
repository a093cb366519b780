// The command and switch tables: the switches each command accepts, names,
// op names and lookups.
#include "command/vocabulary/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace tuvo {
namespace {

// The switch names each row accepts, written out by name so that a wrong
// letter in either table shows up.
TEST(CommandTable, EveryRowAcceptsExactlyItsSwitches) {
    // These twelve switches are the base that most of the file command rows start from. The /MF
    // row is written out in full because it takes every one of them except /UT.
    const std::string file_switches = "/MK /CO /BC /BS /AF /BE /UT /DS /ES /SS /US /NW";
    // The listing set is the file set without /MK and /CO.
    const std::string listing = "/BC /BS /AF /BE /UT /DS /ES /SS /US /NW";
    // The position in this array is the command's id minus 1, so the strings must stay in id
    // order. A command added in the middle of the enumeration needs its string at the same place,
    // or every later row is compared with its neighbour's switches.
    const std::string accepted[kCommandCount] = {
        file_switches + " /CA /NO /CC /BO /DI",         // copy
        file_switches + " /PL",                         // display
        file_switches + " /FF /PL",                     // print
        "/MK /CO /BC /BS /AF /BE /DS /ES /SS /US /NW",  // /MF
        file_switches,                                  // /AC
        file_switches,                                  // /AS
        file_switches + " /BO /DI",                     // /QF
        file_switches,                                  // /DE
        file_switches,                                  // /DF
        "",                                             // /EF
        file_switches,                                  // /RF
        file_switches + " /FI",                         // /TF
        listing,                                        // /LD
        listing,                                        // /SD
        "/BC /BS /AF /BE /BO /DI",                      // /QD
        "/UT",                                          // /DD
        "/NW",                                          // /CD
        "/NW",                                          // /MD
        "/UT /NW",                                      // /RD
        "/SS /US /NW",                                  // /TD
        "/NW",                                          // /MV
        "/NW",                                          // /CX
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",  // /SX to /HE
    };
    // Rows are matched to their strings through row.id, so the order of the rows in the table
    // itself does not matter here.
    for (const CommandRow& row : command_table()) {
        std::set<std::string> expected;
        // Ids start at 1 and the array at 0. An empty string yields no names, which means that the
        // command must refuse every switch.
        std::istringstream names(accepted[static_cast<int>(row.id) - 1]);
        for (std::string name; names >> name;)
            expected.insert(name);
        // The loop asks about every switch in the table and not just the expected ones, so a row
        // that accepts too much fails as well as one that accepts too little.
        for (const SwitchSpec& spec : switch_table()) {
            EXPECT_EQ(allows_switch(row, spec.id), expected.count(std::string(spec.name)) == 1)
                << row.name << " " << spec.name;
        }
    }
}

// The name field is two columns wide and the op name field thirteen, padded with blanks on the
// right. "Duplicates of" fills all thirteen, so a longer op name would not fit.
TEST(CommandTable, NamesAndOpNameFields) {
    EXPECT_EQ(command_name_field(command_row(CommandId::copy)), "  ");
    EXPECT_EQ(command_name_field(command_row(CommandId::display)), "B:");
    EXPECT_EQ(command_name_field(command_row(CommandId::print)), "P:");
    EXPECT_EQ(command_name_field(command_row(CommandId::move_files)), "MF");
    EXPECT_EQ(op_name_field(command_row(CommandId::copy)), "Copy         ");
    EXPECT_EQ(op_name_field(command_row(CommandId::duplicates)), "Duplicates of");
    // A command with no op name still gives a full field of blanks, which keeps the width constant
    // for whatever is set beside it.
    EXPECT_EQ(op_name_field(command_row(CommandId::edit_file)), std::string(13, ' '));
    EXPECT_EQ(op_name_field(command_row(CommandId::help)), std::string(13, ' '));
}

TEST(CommandTable, LookupsByName) {
    // The assertion stops the test before a null result is dereferenced on the next line. The
    // lower-case word also shows that the lookup ignores case.
    ASSERT_NE(find_typed_command("/ld"), nullptr);
    EXPECT_EQ(find_typed_command("/ld")->id, CommandId::long_listing);
    EXPECT_EQ(find_typed_command("/HE")->id, CommandId::help);
    EXPECT_EQ(find_typed_command("/MF")->id, CommandId::move_files);
    // Copy, Display and Print are chosen by the output, never typed.
    EXPECT_EQ(find_typed_command("KB:"), nullptr);
    EXPECT_EQ(find_typed_command("LP:"), nullptr);
    // Copy's name field is itself blank, so a blank word must not find that row.
    EXPECT_EQ(find_typed_command("   "), nullptr);
    // Commands and switches are looked up separately. /UT is a switch and therefore no command,
    // and /LD below is the reverse case.
    EXPECT_EQ(find_typed_command("/UT"), nullptr);

    ASSERT_NE(find_switch("/ut"), nullptr);
    EXPECT_EQ(find_switch("/ut")->id, SwitchId::use_tree);
    EXPECT_EQ(find_switch("/FI")->number, 20);
    EXPECT_EQ(find_switch("/LD"), nullptr);
    EXPECT_EQ(find_switch("/X"), nullptr);
    EXPECT_EQ(switch_spec(SwitchId::clear_archive).option_text, "Clear 'A' attr from input");
}

TEST(CommandTable, ColumnsOfTheDirectoryAndDriveCommands) {
    const CommandRow& tree = command_row(CommandId::tree);
    // The three flags are checked together, so a failure here means that at least one of them is
    // missing.
    EXPECT_TRUE(tree.has(CommandFlag::direct_call) && tree.has(CommandFlag::no_all_drives) &&
                tree.has(CommandFlag::directory_operand));
    EXPECT_EQ(tree.operand_form, OperandForm::directory_name);
    const CommandRow& remove = command_row(CommandId::remove_directory);
    // Removing a directory takes a directory operand just as /TD does, but it is not a direct
    // call. The two flags are independent of each other.
    EXPECT_FALSE(remove.has(CommandFlag::direct_call));
    EXPECT_TRUE(remove.has(CommandFlag::directory_operand));
    EXPECT_TRUE(command_row(CommandId::search_files).has(CommandFlag::spool_file));
    EXPECT_EQ(command_row(CommandId::search_files).output, OutputRule::optional);
    EXPECT_EQ(command_row(CommandId::change_drive).operand_form, OperandForm::drive);
    EXPECT_EQ(command_row(CommandId::save_configuration).operand_form, OperandForm::file_to_write);
}

}  // namespace
}  // namespace tuvo
