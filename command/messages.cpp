// The catalogue of numbered messages and continuation fragments as tables.
#include "command/messages.h"

#include <array>

namespace tuvo {
namespace {

// Holds the fixed wording of the numbered messages and of the fragments that can follow them, and
// joins it with the variable part of a Message into the line to show. with_fragment and
// too_many_files_message put their extra words into the message's item, and message_line sets that
// item after the text from the table. entry_of finds a message by its position, which holds
// because numbered_in_order is checked while compiling; the fragments are searched for instead.
struct MessageEntry {
    MessageId id;
    std::string_view text;
    // A second fixed piece shown on the same line (only X42 has one).
    std::string_view second_piece;
};

// Texts meant to be followed by an item end in a blank, as message_line puts nothing between the
// two.
constexpr std::array<MessageEntry, kMessageCount> kMessages = {{
    {MessageId::X01, "X01-Invalid switch", ""},
    {MessageId::X02, "X02-Invalid switch combination", ""},
    {MessageId::X03, "X03-Invalid command syntax", ""},
    {MessageId::X04, "X04-Invalid filespec - ", ""},
    {MessageId::X05, "X05-Invalid attribute", ""},
    {MessageId::X06, "X06-Invalid device - ", ""},
    {MessageId::X07, "X07-Command too long", ""},
    {MessageId::X08, "X08-No file matching ", ""},
    {MessageId::X09, "X09-R/O file", ""},
    {MessageId::X10, "X10-Must range from 0 to 16777215 decimal", ""},
    {MessageId::X11, "X11-Output file exists - ", ""},
    {MessageId::X12, "X12-Input wildcard must be explicit", ""},
    {MessageId::X13, "X13-Wildcard not allowed", ""},
    {MessageId::X14, "X14-Directory full", ""},
    {MessageId::X15, "X15-Write error", ""},
    {MessageId::X16, "X16-Cannot make volume ID", ""},
    {MessageId::X17, "X17-Invalid number - ", ""},
    {MessageId::X18, "X18-Base must range from 2 to 16 - ", ""},
    {MessageId::X19, "X19-Page length must range from 1 to 65,535", ""},
    {MessageId::X20, "X20-String not found", ""},
    {MessageId::X21, "X21-Past end of file", ""},
    {MessageId::X22, "X22-TUVO.HLP not found", ""},
    {MessageId::X23, "X23-More than ", ""},
    {MessageId::X24, "X24-Invalid date or time", ""},
    {MessageId::X25, "X25-No file meets selection criteria - ", ""},
    {MessageId::X26, "X26-Output filespec=input - ", ""},
    {MessageId::X27, "X27-Cannot process directory or volume ID", ""},
    {MessageId::X28, "X28-Parent dir full or specified dir exists", ""},
    {MessageId::X29, "X29-Directory name invalid or not found - ", ""},
    {MessageId::X30, "X30-Cannot remove current directory", ""},
    {MessageId::X31, "X31-Input and output must be on same device", ""},
    {MessageId::X32, "X32-COMMAND.COM not found, or not enough memory", ""},
    {MessageId::X33, "X33-Must do /TD for ", ""},
    {MessageId::X34, "X34-Input and output must be on different devices", ""},
    {MessageId::X35, "X35-Directory not empty", ""},
    {MessageId::X36, "X36-Renamed current directory - new curr dir is ", ""},
    {MessageId::X37, "X37-Cannot create spool file", ""},
    {MessageId::X38, "X38-File in use or not found - ", ""},
    {MessageId::X39, "X39-Invalid hex string", ""},
    {MessageId::X40, "X40-No more directories", ""},
    {MessageId::X41, "X41-TUVO.OV1 not found - ", ""},
    {MessageId::X42, "X42-TUVO.EXE and TUVO.OV1 ", "must be in the same directory"},
    {MessageId::X43, "X43-Number must be greater than 0 - ", ""},
    {MessageId::X44, "X44-Unknown media descriptor", ""},
}};

struct FragmentEntry {
    Fragment fragment;
    std::string_view text;
};

// Each text brings its own leading blank because it is joined straight to the item. The order of
// the rows is free.
constexpr std::array<FragmentEntry, 5> kFragments = {{
    {Fragment::output_is_directory, " or output exists and is a directory"},
    {Fragment::copy_canceled, " - COPY canceled"},
    {Fragment::spooling_canceled, " - spooling canceled"},
    {Fragment::cancel_writing_file, " - cancel writing file"},
    {Fragment::override_question, " - override? "},
}};

// The pieces of X23 after its fixed text: the capacity of the file list, written
// with a leading blank, and the words before the filespec.
constexpr std::string_view kFileListLimitText = " 500";
constexpr std::string_view kFilesMatchingText = " files matching ";

// Compares each row's number with its index plus one: X10 has to stand at index 9. A table with
// too few rows fails as well, since the rows left over are zeroed and 0 equals no index plus one.
constexpr bool numbered_in_order() {
    for (std::size_t i = 0; i < kMessages.size(); ++i) {
        if (static_cast<std::size_t>(kMessages[i].id) != i + 1) return false;
    }
    return true;
}
static_assert(numbered_in_order(), "the catalogue is indexed by message number");

// The range is not checked, so id has to be one of the numbers in the table; X42 gives index 41.
const MessageEntry& entry_of(MessageId id) {
    return kMessages[static_cast<std::size_t>(static_cast<int>(id) - 1)];
}

}  // namespace

// Gives the first piece alone; X42 comes out whole only through message_line.
std::string_view message_text(MessageId id) {
    return entry_of(id).text;
}

std::string_view fragment_text(Fragment fragment) {
    for (const auto& entry : kFragments) {
        if (entry.fragment == fragment) return entry.text;
    }
    // A fragment outside the table gives an empty text, and with_fragment then adds nothing.
    return {};
}

std::string message_line(const Message& message) {
    const MessageEntry& entry = entry_of(message.id);
    std::string line(entry.text);
    line += entry.second_piece;
    line += message.item;
    return line;
}

// Works on its own copy, and the item has to be filled in first: X11 with item B.TXT and
// override_question shows as "X11-Output file exists - B.TXT - override? ".
Message with_fragment(Message message, Fragment fragment) {
    message.item += fragment_text(fragment);
    return message;
}

// For *.TXT the item is " 500 files matching *.TXT". The text of X23 ends in a blank too, so the
// line shown has two blanks before 500.
Message too_many_files_message(std::string_view normalized_filespec) {
    std::string item(kFileListLimitText);
    item += kFilesMatchingText;
    item += normalized_filespec;
    return Message{MessageId::X23, std::move(item)};
}

}  // namespace tuvo
