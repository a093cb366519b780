// The spool file's buffered writing and its end.
#include "files/spool_file.h"

#include "command/vocabulary/messages.h"

namespace tuvo {

namespace {
constexpr char kEndOfFile = 26;
}

bool SpoolFile::open(ProgramState& state, char drive, std::string_view name11) {
    buffer_.clear();
    buffer_.reserve(kBufferSize);
    return file_.open(state.drives, drive, name11);
}

void SpoolFile::write_line(ProgramState& state, std::string_view line) {
    if (!is_open()) return;
    if (buffer_.size() + line.size() + 2 > kBufferSize && !flush(state)) return;
    if (line.size() + 2 > kBufferSize) {
        if (!file_.write(line) || !file_.write("\r\n")) cancel(state);
        return;
    }
    buffer_ += line;
    buffer_ += "\r\n";
}

bool SpoolFile::flush(ProgramState& state) {
    if (buffer_.empty()) return true;
    const bool written = file_.write(buffer_);
    buffer_.clear();
    if (!written) cancel(state);
    return written;
}

void SpoolFile::cancel(ProgramState& state) {
    file_.close();
    buffer_.clear();
    show_message_line(
        state, with_fragment(Message{MessageId::write_error, ""}, Fragment::spooling_canceled));
}

void SpoolFile::finish(ProgramState& state) {
    if (!is_open()) return;
    buffer_ += kEndOfFile;
    if (flush(state)) file_.close();
}

}  // namespace tuvo
