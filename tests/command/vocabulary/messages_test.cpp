// The message catalogue: exact texts, continuation fragments and the
// messages assembled from pieces.
#include "command/vocabulary/messages.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

TEST(Messages, CatalogueHoldsEveryTextExactly) {
    // The position in this list is the message number minus 1, so a text inserted in the middle
    // shifts all later ones. Texts that expect an item end in a blank or in " - ", and that ending
    // is part of the exact comparison.
    const std::string_view expected[kMessageCount] = {
        "X01-Invalid switch",
        "X02-Invalid switch combination",
        "X03-Invalid command syntax",
        "X04-Invalid filespec - ",
        "X05-Invalid attribute",
        "X06-Invalid device - ",
        "X07-Command too long",
        "X08-No file matching ",
        "X09-R/O file",
        "X10-Must range from 0 to 16777215 decimal",
        "X11-Output file exists - ",
        "X12-Input wildcard must be explicit",
        "X13-Wildcard not allowed",
        "X14-Directory full",
        "X15-Write error",
        "X16-Cannot make volume ID",
        "X17-Invalid number - ",
        "X18-Base must range from 2 to 16 - ",
        "X19-Page length must range from 1 to 65,535",
        "X20-String not found",
        "X21-Past end of file",
        "X22-TUVO.HLP not found",
        "X23-More than ",
        "X24-Invalid date or time",
        "X25-No file meets selection criteria - ",
        "X26-Output filespec=input - ",
        "X27-Cannot process directory or volume ID",
        "X28-Parent dir full or specified dir exists",
        "X29-Directory name invalid or not found - ",
        "X30-Cannot remove current directory",
        "X31-Input and output must be on same device",
        "X32-COMMAND.COM not found, or not enough memory",
        "X33-Must do /TD for ",
        "X34-Input and output must be on different devices",
        "X35-Directory not empty",
        "X36-Renamed current directory - new curr dir is ",
        "X37-Cannot create spool file",
        "X38-File in use or not found - ",
        "X39-Invalid hex string",
        "X40-No more directories",
        "X41-TUVO.OV1 not found - ",
        "X42-TUVO.EXE and TUVO.OV1 ",
        "X43-Number must be greater than 0 - ",
        "X44-Unknown media descriptor",
    };
    // Message numbers start at 1 and run up to kMessageCount without a gap, which is what makes
    // the cast valid for every step.
    for (int number = 1; number <= kMessageCount; ++number) {
        const auto id = static_cast<MessageId>(number);
        EXPECT_EQ(message_text(id), expected[number - 1]) << number;
        // The line of this message adds an ending to the catalogue text even without an item, so
        // it cannot equal the bare text. AssembledMessages checks its full form.
        if (id != MessageId::overlay_not_beside_program) {
            // With no item and no fragment the line is the catalogue text unchanged, including any
            // trailing blank.
            EXPECT_EQ(message_line(Message{id, {}}), expected[number - 1]) << number;
        }
    }
}

TEST(Messages, LineAppendsTheItemAndFragments) {
    // The catalogue text already ends in " - ", so the item follows it directly with no separator
    // of its own.
    EXPECT_EQ(message_line(Message{MessageId::invalid_device, "PRN:"}),
              "X06-Invalid device - PRN:");
    EXPECT_EQ(message_line(Message{MessageId::tree_required, "A:"}), "X33-Must do /TD for A:");

    // Fragments are appended in the order they are added. The inner call supplies the directory
    // wording and the outer one the cancellation, and swapping them would garble the line.
    const Message full = with_fragment(
        with_fragment(Message{MessageId::directory_full, {}}, Fragment::output_is_directory),
        Fragment::copy_canceled);
    EXPECT_EQ(message_line(full),
              "X14-Directory full or output exists and is a directory - COPY canceled");
    EXPECT_EQ(message_line(
                  with_fragment(Message{MessageId::write_error, {}}, Fragment::spooling_canceled)),
              "X15-Write error - spooling canceled");
    EXPECT_EQ(message_line(with_fragment(Message{MessageId::write_error, {}},
                                         Fragment::cancel_writing_file)),
              "X15-Write error - cancel writing file");
    // The text of X09 has no trailing separator, so the item has to bring its own " - ". The item
    // comes before the fragment, which ends in a blank after the question mark.
    EXPECT_EQ(message_line(with_fragment(Message{MessageId::read_only_file, " - C:\\A       .TXT"},
                                         Fragment::override_question)),
              "X09-R/O file - C:\\A       .TXT - override? ");
}

TEST(Messages, AssembledMessages) {
    // The catalogue text ends in one blank and the number brings another, so two blanks stand
    // before 500.
    EXPECT_EQ(message_line(too_many_files_message("C:????????.TXT")),
              "X23-More than  500 files matching C:????????.TXT");
    // The catalogue holds only the start of this sentence, and message_line completes it although
    // the item is empty.
    EXPECT_EQ(message_line(Message{MessageId::overlay_not_beside_program, {}}),
              "X42-TUVO.EXE and TUVO.OV1 must be in the same directory");
}

}  // namespace
}  // namespace tuvo
