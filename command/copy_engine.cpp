// The copy of one file: output name and overwrite rules, the output written
// as a replacement file (or appended to under a guard), the block copy or the
// line copy, and the finishing touches (size, date and time, metadata, /CA).
#include "command/copy_engine.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "command/vocabulary/line_selection.h"
#include "platform/attributes.h"
#include "platform/dos_file.h"
#include "platform/file_transfer.h"
#include "platform/safe_output.h"

namespace tuvo {
namespace {

using platform::DosFile;
using platform::DosStatus;

constexpr std::size_t kBlockSize = 61440;
// A block copy looks at the keyboard between moves. The first moves this many blocks,
// few enough for Ctrl+C to answer at once; the transfer lengthens the later ones while
// they stay quick, so that a large file goes in big steps.
constexpr std::size_t kBlocksPerFirstMove = 16;
constexpr char kEndOfFile = 0x1A;
constexpr std::string_view kLineEnd = "\r\n";

// How a transfer ended.
enum class Step { done, write_error, read_error, cancelled };

std::span<char> block_buffer(ProgramState& state) {
    return {reinterpret_cast<char*>(state.copy_buffer.data()),
            std::min(state.copy_buffer.size(), kBlockSize)};
}

// Output text through the 4,096-byte buffer, written at a moving position.
class TextWriter {
  public:
    TextWriter(ProgramState& state, DosFile& file, std::uint64_t& position)
        : buffer_(reinterpret_cast<char*>(state.text_buffer.data()), state.text_buffer.size()),
          file_(file),
          position_(position) {}

    bool put(std::string_view text) {
        while (!text.empty()) {
            if (used_ == buffer_.size() && !flush()) return false;
            const std::size_t room = std::min(buffer_.size() - used_, text.size());
            std::memcpy(buffer_.data() + used_, text.data(), room);
            used_ += room;
            text.remove_prefix(room);
        }
        return true;
    }
    bool flush() {
        if (used_ == 0) return true;
        if (file_.write_at(position_, buffer_.first(used_)) != DosStatus::ok) return false;
        position_ += used_;
        used_ = 0;
        return true;
    }

  private:
    std::span<char> buffer_;
    std::size_t used_ = 0;
    DosFile& file_;
    std::uint64_t& position_;
};

// The lines of a copied text file, read through the block buffer: a line ends at a carriage
// return (with the line feed after it) or a line feed; Ctrl+Z ends the file.
class TextFileLines {
  public:
    enum class Read { line, end, failed };

    TextFileLines(ProgramState& state, const DosFile& file)
        : buffer_(block_buffer(state)), keyboard_(state.keyboard), file_(file) {}

    // Starts again at line 1.
    void rewind() {
        next_offset_ = 0;
        at_ = length_ = 0;
        ended_ = false;
    }

    // Passes over the next line; with a writer its bytes go there, and a last line
    // without its line end gets a CR LF.
    Read next(TextWriter* writer) {
        bool any = false;
        for (;;) {
            if (at_ == length_) {
                const Read filled = refill();
                if (filled == Read::failed) return filled;
                if (filled == Read::end) {
                    if (!any) return Read::end;
                    return put(writer, kLineEnd) ? Read::line : fail(Step::write_error);
                }
            }
            const char* start = buffer_.data() + at_;
            const std::size_t available = length_ - at_;
            const auto* lf = static_cast<const char*>(std::memchr(start, '\n', available));
            const std::size_t before_lf = lf ? static_cast<std::size_t>(lf - start) : available;
            const auto* cr = static_cast<const char*>(std::memchr(start, '\r', before_lf));
            if (cr == nullptr && lf == nullptr) {
                if (!put(writer, {start, available})) return fail(Step::write_error);
                at_ = length_;
                any = true;
                continue;
            }
            const std::size_t through = static_cast<std::size_t>((cr ? cr : lf) - start) + 1;
            if (!put(writer, {start, through})) return fail(Step::write_error);
            at_ += through;
            if (cr != nullptr) return line_feed_after_return(writer);
            return Read::line;
        }
    }

    Step failure() const { return failure_; }

  private:
    Read line_feed_after_return(TextWriter* writer) {
        if (at_ == length_) {
            const Read filled = refill();
            if (filled == Read::failed) return filled;
            if (filled == Read::end) return Read::line;
        }
        if (buffer_[at_] == '\n') {
            if (!put(writer, "\n")) return fail(Step::write_error);
            ++at_;
        }
        return Read::line;
    }

    Read refill() {
        if (ended_) return Read::end;
        const auto read = file_.read_at(next_offset_, buffer_);
        if (!read) return fail(Step::read_error);
        next_offset_ += *read;
        at_ = 0;
        length_ = *read;
        if (const void* mark = std::memchr(buffer_.data(), kEndOfFile, length_)) {
            length_ = static_cast<std::size_t>(static_cast<const char*>(mark) - buffer_.data());
            ended_ = true;
        }
        if (*read == 0) ended_ = true;
        if (keyboard_.break_requested()) return fail(Step::cancelled);
        return length_ == 0 ? refill() : Read::line;
    }

    static bool put(TextWriter* writer, std::string_view text) {
        return writer == nullptr || writer->put(text);
    }
    Read fail(Step step) {
        failure_ = step;
        return Read::failed;
    }

    std::span<char> buffer_;
    Keyboard& keyboard_;
    const DosFile& file_;
    std::uint64_t next_offset_ = 0;
    std::size_t at_ = 0;
    std::size_t length_ = 0;
    bool ended_ = false;
    Step failure_ = Step::done;
};

// The end-of-file marks an ASCII append writes over: trailing NUL bytes and the
// Ctrl-Z bytes in front of them. Kept so that a failed append can put them back.
struct AppendTail {
    std::uint64_t start = 0;
    std::uint64_t end_marks = 0;
    std::uint64_t nuls = 0;
};

// The output of a concatenation, held as a new file from one input to the next and put in
// the output's place once the inputs of the pass are done: an input after the first costs
// no copy of the output, and a kill in the middle leaves the output as the pass found it.
struct Concatenation {
    std::string output;  // the output's directory and name, as the pass derived them
    std::optional<platform::ReplacementFile> file;
    std::uint64_t end = 0;  // where the last input that was copied whole ended

    bool holds(std::string_view name) const { return file && output == name; }
    // Puts what the complete inputs made in the output's place (only while a file is held):
    // the output, or why it could not be put there.
    platform::Result<platform::Location> commit() {
        DosStatus status = file->file().set_size(end);
        if (status == DosStatus::ok) status = file->commit();
        platform::Result<platform::Location> done =
            status == DosStatus::ok ? platform::Result<platform::Location>(file->output())
                                    : platform::Result<platform::Location>(status);
        file.reset();
        return done;
    }
};

Message cannot_create_message(DosStatus status) {
    if (status == DosStatus::disk_full) {
        return with_fragment(Message{MessageId::write_error, ""}, Fragment::copy_canceled);
    }
    return with_fragment(
        with_fragment(Message{MessageId::directory_full, ""}, Fragment::output_is_directory),
        Fragment::copy_canceled);
}

class OneCopy {
  public:
    OneCopy(FileTask& task, Concatenation& concatenation)
        : task_(task), state_(task.state), context_(task.context), concatenation_(concatenation) {}

    ActionOutcome run() {
        if (!derive_output(task_)) return ActionOutcome::next_file;
        if (context_.same_directory &&
            std::string_view(task_.output_name).substr(2) == task_.file.name12()) {
            return same_file();
        }
        // The input is opened once, first: what it is serves the check for a copy onto
        // itself, the permissions of a new output and the holes of a sparse file.
        input_ = locate_current(task_);
        if (input_) {
            if (auto opened = DosFile::open_for_reading(*input_)) {
                in_.emplace(std::move(*opened));
                input_facts_ = in_->facts_at_open();
            }
        }
        auto output =
            locate_name(task_, context_.output_drive, context_.output_directory, task_.output_name);
        if (!output) return cannot_create(DosStatus::access_denied);
        if (output->exists() && output->outside_drive) return unreachable_output();
        if (output->exists() || concatenation_.holds(output_key())) {
            // Another name for the same file (a hard or symbolic link) is the same file.
            if (input_facts_ && output->exists()) {
                const auto facts = platform::facts_of(*output);
                if (facts && facts->same_file_as(*input_facts_)) return same_file();
            }
            if (context_.has(SwitchId::no_overwrite)) {
                show(Message{MessageId::output_file_exists, task_.output_name});
                return ActionOutcome::next_file;
            }
            const auto attributes = platform::read_attributes(*output);
            if (attributes && (*attributes & platform::attribute::kDirectory) != 0) {
                return cannot_create(DosStatus::access_denied);
            }
            if (attributes && (*attributes & platform::attribute::kReadOnly) != 0 &&
                !override_read_only(task_, *output, task_.output_name)) {
                return ActionOutcome::next_file;
            }
        }
        return copy_to(*output);
    }

  private:
    ActionOutcome same_file() {
        show(with_fragment(Message{MessageId::output_same_as_input, task_.output_name},
                           Fragment::copy_canceled));
        if (state_.keyboard.break_requested()) return quit();
        return ActionOutcome::next_file;
    }

    std::string output_key() const { return context_.output_directory + task_.output_name; }

    ActionOutcome copy_to(platform::Location& output) {
        const bool concatenate = context_.has(SwitchId::concatenate);
        const bool continued = concatenate && concatenation_.holds(output_key());
        if (!continued && concatenation_.file) {
            const auto committed = concatenation_.commit();
            if (!committed) return cannot_create(committed.status());
            entry_added(task_, *committed);
        }
        const bool append = concatenate && (continued || output.exists());
        std::optional<platform::ReplacementFile> replacement;
        std::optional<DosFile> appended;
        if (continued) {
            // The output's new file is already open, and holds the inputs before this one.
        } else if (append) {
            auto opened = DosFile::open_for_writing(output);
            if (!opened) return cannot_create(opened.status());
            auto begun =
                platform::ReplacementFile::begin_append(output, *opened, block_buffer(state_));
            if (begun) {
                replacement.emplace(std::move(*begun));
            } else if (begun.status() == DosStatus::not_same_device) {
                appended.emplace(std::move(*opened));
            } else {
                return cannot_create(begun.status());
            }
        } else {
            const platform::SourceName source{input_ ? input_->host_name : std::string_view{},
                                              input_ ? input_->name : platform::DosName{}};
            auto begun = platform::ReplacementFile::begin(output, input_ ? &source : nullptr,
                                                          input_facts_ ? &*input_facts_ : nullptr);
            if (!begun) return cannot_create(begun.status(), output.exists());
            replacement.emplace(std::move(*begun));
        }
        DosFile& out = appended    ? *appended
                       : continued ? concatenation_.file->file()
                                   : replacement->file();

        if (!in_) {
            report_not_found(task_, task_.file.full_specification());
            return ActionOutcome::abandon;
        }
        DosFile& in = *in_;
        std::optional<platform::AppendGuard> guard;
        AppendTail tail;
        if (appended) {
            auto protect =
                platform::AppendGuard::protect(out, input_facts_ ? &*input_facts_ : nullptr);
            if (!protect) return write_error();
            guard.emplace(std::move(*protect));
            tail.start = guard->original_size();
        } else if (append) {
            if (input_facts_ && platform::withhold_access(out, *input_facts_) != DosStatus::ok) {
                return write_error();
            }
            const auto size = out.size();
            if (!size) return write_error();
            tail.start = continued ? concatenation_.end : *size;
        }
        if (append && context_.parse.ascii_append && !find_append_tail(out, tail)) {
            return write_error();
        }

        ReportItems items;
        items.output = full_output_specification(task_);
        report_action(task_, items);

        std::uint64_t position = tail.start;
        const bool lines = !context_.line_selection.empty();
        const Step step =
            lines ? copy_lines(in, out, position) : copy_blocks(in, out, position, !append);
        // A new file is as long as what was written; an output appended to is cut
        // where the append ended.
        if (step == Step::done && (!append || out.set_size(position) == DosStatus::ok)) {
            if (!lines && !context_.has(SwitchId::concatenate)) {
                // Extended attributes and the time to the nanosecond (the execute bits
                // came with the file); a file system that keeps fewer still gets the data.
                (void)platform::copy_metadata(in, out);
            }
            return finish(replacement, guard, out, *input_, position);
        }
        if ((appended || continued) && tail.end_marks + tail.nuls > 0) put_back(out, tail);
        // The inputs before this one stay; the pass ends and puts them in place.
        if (continued) (void)out.set_size(concatenation_.end);
        if (step == Step::read_error) {
            report_not_found(task_, task_.file.full_specification());
            return ActionOutcome::abandon;
        }
        if (step == Step::cancelled) return quit();
        return write_error();
    }

    ActionOutcome finish(std::optional<platform::ReplacementFile>& replacement,
                         std::optional<platform::AppendGuard>& guard, DosFile& out,
                         const platform::Location& input, std::uint64_t end) {
        if (replacement && context_.has(SwitchId::concatenate)) {
            // Held open for the next input into the same output.
            concatenation_.output = output_key();
            concatenation_.file.emplace(std::move(*replacement));
            concatenation_.end = end;
        } else if (replacement) {
            const DosStatus committed = replacement->commit();
            if (committed != DosStatus::ok) return cannot_create(committed);
            entry_added(task_, replacement->output());
        } else if (!guard) {
            concatenation_.end = end;
        } else {
            guard->keep();
            if (out.close() != DosStatus::ok) return write_error();
        }
        if (context_.has(SwitchId::clear_archive)) {
            const auto attributes = platform::read_attributes(input);
            if (attributes) {
                (void)platform::write_attributes(
                    input, static_cast<std::uint8_t>(*attributes & ~platform::attribute::kArchive));
            }
        }
        return ActionOutcome::next_file;
    }

    // A fresh output keeps the holes of a sparse input.
    Step copy_blocks(const DosFile& in, DosFile& out, std::uint64_t& position, bool fresh) {
        platform::FileTransfer transfer(in, out);
        if (fresh && input_facts_) transfer.keep_holes(*input_facts_);
        const std::uint64_t start = position;
        // A size of 0 at open is no size (the kernel's own files) or a piece too short to show.
        const std::uint64_t size = in.size_at_open();
        ProgressLine::Piece piece(state_.progress, "Copy", task_.file.name12(),
                                  size > 0 ? std::optional<std::uint64_t>(size) : std::nullopt);
        switch (transfer.move_all(position, kBlocksPerFirstMove * kBlockSize, block_buffer(state_),
                                  [this, &piece, &position, start] {
                                      piece.advance(position - start);
                                      return state_.keyboard.break_requested();
                                  })) {
            case platform::TransferEnd::done:
                return Step::done;
            case platform::TransferEnd::write_error:
                return Step::write_error;
            case platform::TransferEnd::read_error:
                return Step::read_error;
            case platform::TransferEnd::stopped:
                return Step::cancelled;
        }
        return Step::read_error;
    }

    Step copy_lines(const DosFile& in, DosFile& out, std::uint64_t& position) {
        const LineSelection selection = parse_line_selection(context_.line_selection);
        TextFileLines reader(state_, in);
        TextWriter writer(state_, out, position);
        for (const LineRange& range : selection.ranges) {
            reader.rewind();
            TextFileLines::Read read = TextFileLines::Read::line;
            for (std::uint64_t skip = 1; skip < range.start && read == TextFileLines::Read::line;
                 ++skip) {
                read = reader.next(nullptr);
            }
            for (std::uint64_t copied = 0;
                 copied < range.count && read == TextFileLines::Read::line; ++copied) {
                read = reader.next(&writer);
            }
            if (read == TextFileLines::Read::failed) return reader.failure();
        }
        if (selection.error) show(*selection.error);
        const char end_mark[] = {kEndOfFile};
        if (!writer.put({end_mark, 1}) || !writer.flush()) return Step::write_error;
        return Step::done;
    }

    // Where an ASCII append starts: in front of the output's trailing NULs and the
    // Ctrl-Z bytes before them.
    bool find_append_tail(const DosFile& out, AppendTail& tail) {
        const std::span<char> buffer = block_buffer(state_);
        bool counting_nuls = true;
        for (std::uint64_t end = tail.start; end > 0;) {
            const auto length =
                static_cast<std::size_t>(std::min<std::uint64_t>(end, buffer.size()));
            const auto read = out.read_at(end - length, buffer.first(length));
            if (!read || *read != length) return false;
            for (std::size_t i = length; i-- > 0;) {
                if (counting_nuls && buffer[i] == '\0') {
                    ++tail.nuls;
                } else if (buffer[i] == kEndOfFile) {
                    counting_nuls = false;
                    ++tail.end_marks;
                } else {
                    tail.start -= tail.nuls + tail.end_marks;
                    return true;
                }
            }
            end -= length;
        }
        tail.start = 0;
        return true;
    }

    // A failed ASCII append: the end-of-file marks it wrote over go back in place.
    void put_back(DosFile& out, const AppendTail& tail) {
        const std::span<char> buffer = block_buffer(state_);
        std::uint64_t offset = tail.start;
        for (const auto& [count, fill] :
             {std::pair{tail.end_marks, kEndOfFile}, std::pair{tail.nuls, '\0'}}) {
            std::fill(buffer.begin(), buffer.end(), fill);
            for (std::uint64_t left = count; left > 0;) {
                const auto length =
                    static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
                (void)out.write_at(offset, buffer.first(length));
                offset += length;
                left -= length;
            }
        }
    }

    void show(const Message& message) { show_task_message(task_, message); }

    // An output that is a link leading out of the drive, or whose directory can no longer be
    // reached inside it, is not written through: it is reported as not found.
    ActionOutcome unreachable_output() {
        report_not_found(task_, full_output_specification(task_));
        return ActionOutcome::next_file;
    }

    // X15 when the disk takes no more, or when a new output may not be made in its directory
    // (its name is free: neither a full directory nor a directory of that name is the cause).
    ActionOutcome cannot_create(DosStatus status, bool replacing = true) {
        if (status == DosStatus::disk_full || (!replacing && status == DosStatus::access_denied))
            return write_error();
        if (status == DosStatus::path_not_found) return unreachable_output();
        show(cannot_create_message(status));
        return ActionOutcome::abandon;
    }

    ActionOutcome write_error() {
        show(with_fragment(Message{MessageId::write_error, ""}, Fragment::copy_canceled));
        return ActionOutcome::abandon;
    }

    ActionOutcome quit() {
        cancel_command(task_);
        return ActionOutcome::quit;
    }

    FileTask& task_;
    ProgramState& state_;
    ExecutionContext& context_;
    Concatenation& concatenation_;
    platform::Result<platform::Location> input_{DosStatus::other};
    std::optional<DosFile> in_;  // the input, when it could be opened
    std::optional<platform::FileFacts> input_facts_;
};

}  // namespace

void run_copy(ProgramState& state, ExecutionContext& context) {
    if (!input_names_a_file(state, context)) return;
    Concatenation concatenation;
    run_per_file_command(
        state, context,
        PerFileCommand{[&](FileTask& task) { return OneCopy(task, concatenation).run(); }, {}});
    if (!concatenation.file) return;
    if (const auto committed = concatenation.commit()) {
        entry_added_after_pass(context, *committed);
    } else {
        show_message_line(state, cannot_create_message(committed.status()));
    }
}

}  // namespace tuvo
