// The message catalogue: every error the user can cause is one numbered
// message, "X" + two digits + "-" + wording, optionally followed on the same
// line by an item the raising code appends (a file name, a number typed) and
// by continuation fragments. This module holds the texts as data and builds
// the lines; showing them is the screen layer's job.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/result.h"
#include "screen/screen.h"

namespace tuvo {

struct ProgramState;

// The numbered messages, named by meaning; the enumerator's value is the
// message number (X01 to X44), which the catalogue shows before the text.
enum class MessageId {
    invalid_switch = 1,               // X01
    invalid_switch_combination,       // X02
    invalid_command_syntax,           // X03
    invalid_filespec,                 // X04
    invalid_attribute,                // X05
    invalid_device,                   // X06
    command_too_long,                 // X07
    no_file_matching,                 // X08
    read_only_file,                   // X09
    address_out_of_range,             // X10
    output_file_exists,               // X11
    input_wildcard_not_explicit,      // X12
    wildcard_not_allowed,             // X13
    directory_full,                   // X14
    write_error,                      // X15
    cannot_make_volume_label,         // X16
    invalid_number,                   // X17
    invalid_base,                     // X18
    invalid_page_length,              // X19
    string_not_found,                 // X20
    past_end_of_file,                 // X21
    help_file_not_found,              // X22
    too_many_files,                   // X23
    invalid_date_or_time,             // X24
    no_file_meets_selection,          // X25
    output_same_as_input,             // X26
    cannot_process_directory,         // X27
    cannot_make_directory,            // X28
    directory_not_found,              // X29
    cannot_remove_current_directory,  // X30
    devices_must_be_same,             // X31
    shell_not_found,                  // X32
    tree_required,                    // X33
    devices_must_differ,              // X34
    directory_not_empty,              // X35
    renamed_current_directory,        // X36
    cannot_create_spool_file,         // X37
    file_in_use_or_not_found,         // X38
    invalid_hex_string,               // X39
    no_more_directories,              // X40
    overlay_not_found,                // X41
    overlay_not_beside_program,       // X42
    number_must_be_positive,          // X43
    unknown_media_descriptor,         // X44
};

inline constexpr int kMessageCount = 44;

// The fragments that may follow a message on its line.
enum class Fragment {
    output_is_directory,  // " or output exists and is a directory" (after X14)
    copy_canceled,        // " - COPY canceled" (X14, X15 in the copy engine)
    spooling_canceled,    // " - spooling canceled" (X15 on the spool file)
    cancel_writing_file,  // " - cancel writing file" (X15 while saving the configuration)
    override_question,    // " - override? " (X09, answered with one key)
};

// One message to show: its number and everything appended after the fixed text.
struct Message {
    MessageId id = MessageId::invalid_switch;
    std::string item;

    bool operator==(const Message&) const = default;
};

// The fixed text of a message ("X05-Invalid attribute"); for X42 its first piece.
std::string_view message_text(MessageId id);

// The text of a continuation fragment.
std::string_view fragment_text(Fragment fragment);

// The whole line of a message: its fixed text (both pieces for X42), then the item.
std::string message_line(const Message& message);

// The message with a continuation fragment appended to its item.
Message with_fragment(Message message, Fragment fragment);

// X23 for a file list that overflowed its capacity, naming the 14-character
// normalized filespec being listed.
Message too_many_files_message(std::string_view normalized_filespec);

// Shows a line of text at the current output position and ends it: the
// common way a command writes its output.
void show_line(Screen& screen, std::string_view text);

// Either a value or the message that explains why there is none.
template <typename T>
using Result = platform::Result<T, Message>;

// Shows a numbered message on a line of its own at the current output
// position, and remembers for the exit status that one was shown.
void show_message_line(ProgramState& state, const Message& message);

}  // namespace tuvo
