// The report routine's lines by command and the report-file heading.
#include "command/vocabulary/report.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

// One set of items is filled with a distinct value in each field and passed for every command, so
// a line built from the wrong field shows up as a mismatch. The heading test then joins drive,
// path and padded patterns into one name.
TEST(Report, LinesByCommand) {
    ReportItems items;
    items.file = "C:\\DOS\\MEMO    .TXT";
    items.output = "B:\\MEMO    .TXT";
    items.output_name = "C:MEMO    .BAK";
    // The padding is dropped in the line, and the verb brings its own leading blank, giving "RH
    // set".
    items.letters = "RH      ";
    items.verb = " set";
    items.drive = 'B';
    items.path = "\\A\\B";
    items.label = "WORK";
    items.heading = "Directory of C:\\DOS\\????????.???";
    struct Case {
        CommandId command;
        std::string line;
    };
    // Copy takes its target from output, but rename takes it from output_name. Some commands
    // report nothing, while help gets the copy line.
    for (const Case& c : {
             Case{CommandId::copy, "Copy C:\\DOS\\MEMO    .TXT to B:\\MEMO    .TXT"},
             Case{CommandId::print, "File: C:\\DOS\\MEMO    .TXT"},
             Case{CommandId::move_files, "C:\\DOS\\MEMO    .TXT moved to B:\\MEMO    .TXT"},
             Case{CommandId::set_attributes, "C:\\DOS\\MEMO    .TXT - attributes RH set"},
             Case{CommandId::rename_files, "C:\\DOS\\MEMO    .TXT renamed to C:MEMO    .BAK"},
             Case{CommandId::short_listing, "Directory of C:\\DOS\\????????.???"},
             Case{CommandId::tree, "\rCurrent directory is B:\\A\\B"},
             Case{CommandId::make_volume_label, "Made volume ID B:WORK"},
             Case{CommandId::change_drive, "Default disk is B:"},
             Case{CommandId::edit_file, ""},
             Case{CommandId::compare_directories, ""},
             Case{CommandId::help, "Copy C:\\DOS\\MEMO    .TXT to B:\\MEMO    .TXT"},
         })
        EXPECT_EQ(report_line(c.command, items), c.line) << command_number(c.command);
}

TEST(Report, HeadingJoinsPatternsAndLeavesTheRootWithOneBackslash) {
    EXPECT_EQ(spool_heading("Directory of ", 'C', "\\DOS", "????????", "???"),
              "Directory of C:\\DOS\\????????.???");
    // The root path already ends in a backslash, so none is added. A blank extension still leaves
    // the dot.
    EXPECT_EQ(spool_heading("Directory of ", 'A', "\\", "REPORT  ", "   "),
              "Directory of A:\\REPORT.");
}

}  // namespace
}  // namespace tuvo
