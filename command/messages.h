// The message catalogue: every error the user can cause is one numbered
// message, "X" + two digits + "-" + wording, optionally followed on the same
// line by an item the raising code appends (a file name, a number typed) and
// by continuation fragments. This module holds the texts as data and builds
// the lines; showing them is the screen layer's job.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace tuvo {

// The message numbers X01 to X44; the enumerator's value is the number.
enum class MessageId {
    X01 = 1,
    X02,
    X03,
    X04,
    X05,
    X06,
    X07,
    X08,
    X09,
    X10,
    X11,
    X12,
    X13,
    X14,
    X15,
    X16,
    X17,
    X18,
    X19,
    X20,
    X21,
    X22,
    X23,
    X24,
    X25,
    X26,
    X27,
    X28,
    X29,
    X30,
    X31,
    X32,
    X33,
    X34,
    X35,
    X36,
    X37,
    X38,
    X39,
    X40,
    X41,
    X42,
    X43,
    X44,
};

inline constexpr int kMessageCount = 44;

// The fragments that may follow a message on its line.
enum class Fragment {
    output_is_directory,  // " or output exists and is a directory" (after X14)
    copy_canceled,        // " - COPY canceled" (X14, X15 in the copy engine)
    spooling_canceled,    // " - spooling canceled" (X15 on the report file)
    cancel_writing_file,  // " - cancel writing file" (X15 while saving the configuration)
    override_question,    // " - override? " (X09, answered with one key)
};

// One message to show: its number and everything appended after the fixed text.
struct Message {
    MessageId id = MessageId::X01;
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

// Either a value or the message that explains why there is none.
template <typename T>
class Result {
  public:
    Result(T value) : state_(std::move(value)) {}
    Result(Message message) : state_(std::move(message)) {}

    // True when the result holds a value.
    bool ok() const { return state_.index() == 0; }
    // The value; only when ok().
    const T& value() const { return std::get<0>(state_); }
    T& value() { return std::get<0>(state_); }
    // The message; only when !ok().
    const Message& message() const { return std::get<1>(state_); }

  private:
    std::variant<T, Message> state_;
};

}  // namespace tuvo
