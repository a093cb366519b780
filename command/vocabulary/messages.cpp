// The catalogue of numbered messages and continuation fragments as tables.
#include "command/vocabulary/messages.h"

#include <array>

#include "command/vocabulary/program_state.h"

namespace tuvo {
namespace {

// One row of the catalogue. Texts that expect an item carry their own " - " or closing blank,
// because message_line joins the pieces without adding anything between them.
struct MessageEntry {
    MessageId id;
    std::string_view text;
    // A second fixed piece shown on the same line (only X42 has one).
    std::string_view second_piece;
};

// The row for message n must stand at index n - 1, since entry_of computes the index instead of
// searching. A new message needs its enumerator, its row and kMessageCount changed together: a row
// left out leaves a zero id at the end, which numbered_in_order rejects, and a row too many does
// not compile.
constexpr std::array<MessageEntry, kMessageCount> kMessages = {{
    {MessageId::invalid_switch, "X01-Invalid switch", ""},
    {MessageId::invalid_switch_combination, "X02-Invalid switch combination", ""},
    {MessageId::invalid_command_syntax, "X03-Invalid command syntax", ""},
    {MessageId::invalid_filespec, "X04-Invalid filespec - ", ""},
    {MessageId::invalid_attribute, "X05-Invalid attribute", ""},
    {MessageId::invalid_device, "X06-Invalid device - ", ""},
    {MessageId::command_too_long, "X07-Command too long", ""},
    {MessageId::no_file_matching, "X08-No file matching ", ""},
    {MessageId::read_only_file, "X09-R/O file", ""},
    {MessageId::address_out_of_range, "X10-Must range from 0 to 16777215 decimal", ""},
    {MessageId::output_file_exists, "X11-Output file exists - ", ""},
    {MessageId::input_wildcard_not_explicit, "X12-Input wildcard must be explicit", ""},
    {MessageId::wildcard_not_allowed, "X13-Wildcard not allowed", ""},
    {MessageId::directory_full, "X14-Directory full", ""},
    {MessageId::write_error, "X15-Write error", ""},
    {MessageId::cannot_make_volume_label, "X16-Cannot make volume ID", ""},
    {MessageId::invalid_number, "X17-Invalid number - ", ""},
    {MessageId::invalid_base, "X18-Base must range from 2 to 16 - ", ""},
    {MessageId::invalid_page_length, "X19-Page length must range from 1 to 65,535", ""},
    {MessageId::string_not_found, "X20-String not found", ""},
    {MessageId::past_end_of_file, "X21-Past end of file", ""},
    {MessageId::help_file_not_found, "X22-TUVO.HLP not found", ""},
    {MessageId::too_many_files, "X23-More than ", ""},
    {MessageId::invalid_date_or_time, "X24-Invalid date or time", ""},
    {MessageId::no_file_meets_selection, "X25-No file meets selection criteria - ", ""},
    {MessageId::output_same_as_input, "X26-Output filespec=input - ", ""},
    {MessageId::cannot_process_directory, "X27-Cannot process directory or volume ID", ""},
    {MessageId::cannot_make_directory, "X28-Parent dir full or specified dir exists", ""},
    {MessageId::directory_not_found, "X29-Directory name invalid or not found - ", ""},
    {MessageId::cannot_remove_current_directory, "X30-Cannot remove current directory", ""},
    {MessageId::devices_must_be_same, "X31-Input and output must be on same device", ""},
    {MessageId::shell_not_found, "X32-COMMAND.COM not found, or not enough memory", ""},
    {MessageId::tree_required, "X33-Must do /TD for ", ""},
    {MessageId::devices_must_differ, "X34-Input and output must be on different devices", ""},
    {MessageId::directory_not_empty, "X35-Directory not empty", ""},
    {MessageId::renamed_current_directory, "X36-Renamed current directory - new curr dir is ", ""},
    {MessageId::cannot_create_spool_file, "X37-Cannot create spool file", ""},
    {MessageId::file_in_use_or_not_found, "X38-File in use or not found - ", ""},
    {MessageId::invalid_hex_string, "X39-Invalid hex string", ""},
    {MessageId::no_more_directories, "X40-No more directories", ""},
    {MessageId::overlay_not_found, "X41-TUVO.OV1 not found - ", ""},
    {MessageId::overlay_not_beside_program, "X42-TUVO.EXE and TUVO.OV1 ",
     "must be in the same directory"},
    {MessageId::number_must_be_positive, "X43-Number must be greater than 0 - ", ""},
    {MessageId::unknown_media_descriptor, "X44-Unknown media descriptor", ""},
}};

// Pairs a fragment with its text. These rows are found by comparing the enumerator, so their order
// is free, unlike that of the messages.
struct FragmentEntry {
    Fragment fragment;
    std::string_view text;
};

// Each text starts with a blank because it is appended straight to whatever the item already
// holds.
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
// The blanks at both ends separate the limit from the filespec that follows.
constexpr std::string_view kFilesMatchingText = " files matching ";

// Compares each row's id with its index plus one. Being constexpr, it runs in the static_assert
// below, so a misplaced or missing row stops the build instead of showing the wrong text.
constexpr bool numbered_in_order() {
    for (std::size_t i = 0; i < kMessages.size(); ++i) {
        if (static_cast<std::size_t>(kMessages[i].id) != i + 1) return false;
    }
    return true;
}
static_assert(numbered_in_order(), "the catalogue is indexed by message number");

// X01 is at index 0, hence the subtraction. The index is not checked, so the id must be one of the
// enumerators, 1 to 44; a zero id would turn into a huge index.
const MessageEntry& entry_of(MessageId id) {
    return kMessages[static_cast<std::size_t>(static_cast<int>(id) - 1)];
}

}  // namespace

// The view points into a string literal, so it stays valid for the whole run.
std::string_view message_text(MessageId id) {
    return entry_of(id).text;
}

// A value that is not in the table gives an empty view, so with_fragment would then leave the item
// as it was.
std::string_view fragment_text(Fragment fragment) {
    for (const auto& entry : kFragments) {
        if (entry.fragment == fragment) return entry.text;
    }
    return {};
}

// Invalid_device with the item "Q:" gives "X06-Invalid device - Q:". For messages other than X42
// the second piece is empty and adds nothing.
std::string message_line(const Message& message) {
    const MessageEntry& entry = entry_of(message.id);
    std::string line(entry.text);
    line += entry.second_piece;
    line += message.item;
    return line;
}

// Works on its own copy, so an lvalue passed in keeps its item. The fragment becomes part of the
// item, which is why it has to be added after the item is set: write_error with copy_canceled
// reads "X15-Write error - COPY canceled".
Message with_fragment(Message message, Fragment fragment) {
    message.item += fragment_text(fragment);
    return message;
}

Message too_many_files_message(std::string_view normalized_filespec) {
    std::string item(kFileListLimitText);
    item += kFilesMatchingText;
    item += normalized_filespec;
    return Message{MessageId::too_many_files, std::move(item)};
}

// The line is ended after the text, not before it, so the next output starts on a fresh line.
void show_line(Screen& screen, std::string_view text) {
    screen.write(text);
    screen.newline();
}

// The flag is only ever set here, not cleared, so one message marks the run even if later lines
// are shown without trouble. A message written through show_line alone would not be counted.
void show_message_line(ProgramState& state, const Message& message) {
    state.run_status.message_shown = true;
    show_line(state.screen, message_line(message));
}

}  // namespace tuvo
