// The spool file's buffered writing and its end.
#include "command/vocabulary/spool_file.h"

#include <string>

#include "command/vocabulary/messages.h"
#include "command/vocabulary/program_state.h"
#include "system/drive_services.h"

namespace tuvo {

namespace {
// Gathers lines in memory and appends them to the spool file in blocks. When the next line would
// not fit, flush writes the buffer out; finish adds the end byte, flushes and closes. A failed
// write goes through cancel, which closes the file, so later lines are dropped quietly.
constexpr char kEndOfFile = 26;
}

struct SpoolFile::Writing {
    AppendFile file;
    std::string buffer;
};

// Defined here because Writing is a complete type only from this point.
SpoolFile::SpoolFile() = default;
SpoolFile::~SpoolFile() = default;
SpoolFile::SpoolFile(SpoolFile&&) noexcept = default;
SpoolFile& SpoolFile::operator=(SpoolFile&&) noexcept = default;

bool SpoolFile::open(ProgramState& state, char drive, std::string_view name11) {
    if (!writing_) writing_ = std::make_unique<Writing>();
    writing_->buffer.clear();
    writing_->buffer.reserve(kBufferSize);
    return writing_->file.open(state.drives, drive, name11);
}

bool SpoolFile::is_open() const {
    return writing_ && writing_->file.is_open();
}

void SpoolFile::write_line(ProgramState& state, std::string_view line) {
    if (!is_open()) return;
    std::string& buffer = writing_->buffer;
    // With 4,000 bytes held, a line of 94 just fits with its CR LF; one of 95 would make 4,097, so
    // the buffer is flushed first.
    if (buffer.size() + line.size() + 2 > kBufferSize && !flush(state)) return;
    // A line this long has always met the flush above, so writing it directly keeps the lines in
    // order.
    if (line.size() + 2 > kBufferSize) {
        if (!writing_->file.write(line) || !writing_->file.write("\r\n")) cancel(state);
        return;
    }
    buffer += line;
    buffer += "\r\n";
}

bool SpoolFile::flush(ProgramState& state) {
    std::string& buffer = writing_->buffer;
    if (buffer.empty()) return true;
    const bool written = writing_->file.write(buffer);
    buffer.clear();
    if (!written) cancel(state);
    return written;
}

void SpoolFile::cancel(ProgramState& state) {
    writing_->file.close();
    writing_->buffer.clear();
    show_message_line(
        state, with_fragment(Message{MessageId::write_error, ""}, Fragment::spooling_canceled));
}

void SpoolFile::finish(ProgramState& state) {
    if (!is_open()) return;
    writing_->buffer += kEndOfFile;
    if (flush(state)) writing_->file.close();
}

}  // namespace tuvo
