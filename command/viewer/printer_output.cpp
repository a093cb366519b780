// Printing: the questions before a paginated file, the heading line, the page
// breaks, the margin, the keyboard checks between lines, and the printed text
// gathered into blocks before it is sent.
#include "command/viewer/printer_output.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "files/text_scan.h"
#include "platform/text.h"
#include "screen/field_entry.h"

namespace tuvo {
namespace {

// Prints one file per call of print_file: a PrintJob asks its questions, moves a TextReader to the
// starting line and copies the lines into pending_, which goes to the printer in blocks. The page
// counters and the heading last for one file, while the PrintCommandState passed in carries over
// whether to ask again. Text reaches the printer only in send_pending, so run calls it before it
// ends a job normally or on a break.
constexpr std::size_t kStartLineDigits = 9;
constexpr std::size_t kHeadingCapacity = 77;
constexpr int kPageNumberColumn = 64;  // before the margin is added
constexpr char kFormFeed = '\f';
constexpr std::string_view kLineEnd = "\r\n";
// A threshold, not a limit: with 4090 bytes gathered, a piece of 20 makes 4110, and all of them go
// out in one write.
constexpr std::size_t kSendAt = 4096;

// A typed starting line: its number, or nothing when what was typed is no number.
std::optional<std::uint64_t> typed_number(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

class PrintJob {
  public:
    PrintJob(PrintIo& io, const PrintRequest& request)
        : io_(io),
          request_(request),
          reader_(request.file, io.buffer, 0, request.utf8),
          margin_(margin_text()) {}

    PrintOutcome run(PrintCommandState& state);

  private:
    std::string margin_text() const {
        return std::string(static_cast<std::size_t>(std::max(request_.margin, 1) - 1), ' ');
    }
    // Shows a question and reads the answer; nothing when Esc is pressed.
    std::optional<std::string> ask(std::string_view question, std::size_t capacity, bool numeric);
    void start_page();
    bool send(std::string_view text);
    bool send_pending();
    PrintOutcome failed() const { return {PrintOutcome::End::printer_failed, status_}; }

    PrintIo& io_;
    // Stands before margin_, because margin_text() reads it while the members are initialised.
    const PrintRequest& request_;
    TextReader reader_;
    std::string margin_;
    std::string heading_;
    std::string pending_;
    platform::DosStatus status_ = platform::DosStatus::ok;
    std::uint64_t page_ = 0;
    std::uint64_t text_lines_on_page_ = 0;
};

std::optional<std::string> PrintJob::ask(std::string_view question, std::size_t capacity,
                                         bool numeric) {
    io_.screen.write(question);
    FieldOptions options;
    options.numeric = numeric;
    const FieldResult answer =
        field_entry(io_.screen, io_.keyboard, capacity, KeyTraps().trap(ascii::kEsc), options);
    io_.screen.newline();
    if (answer.end == FieldResult::End::trapped) return std::nullopt;
    return answer.text;
}

bool PrintJob::send(std::string_view text) {
    pending_ += text;
    return pending_.size() < kSendAt || send_pending();
}

bool PrintJob::send_pending() {
    if (pending_.empty()) return true;
    status_ = io_.printer.write(pending_);
    // Dropped after a failed write too, so that the same text is not sent twice; status_ keeps the
    // reason for failed().
    pending_.clear();
    return status_ == platform::DosStatus::ok;
}

void PrintJob::start_page() {
    // The first page starts where the paper stands; each later one is preceded by the form feed
    // that ends the page before it.
    if (page_ > 0) pending_ += kFormFeed;
    ++page_;
    text_lines_on_page_ = 0;
    if (heading_.empty()) return;
    std::string line = margin_ + heading_;
    const auto page_column =
        static_cast<std::size_t>(kPageNumberColumn + std::max(request_.margin, 1) - 1);
    // With margin 1 the page number starts behind 64 characters, with margin 9 behind 72; a
    // heading that already reaches that far gets a single blank.
    line.append(line.size() < page_column ? page_column - line.size() : 1, ' ');
    line += "Page " + std::to_string(page_);
    pending_ += line;
    pending_ += kLineEnd;
    pending_ += kLineEnd;
}

PrintOutcome PrintJob::run(PrintCommandState& state) {
    const bool paginated = request_.page_length > 0;
    if (paginated) {
        std::uint64_t start_line = 1;
        if (state.ask_start_line) {
            const auto answer = ask("Starting line number: ", kStartLineDigits, true);
            if (!answer) return {PrintOutcome::End::quit};
            const auto number = typed_number(*answer);
            if (!number || *number == 0) {
                state.ask_start_line = false;
            } else {
                start_line = *number;
            }
        }
        if (state.ask_heading) {
            const auto answer = ask("Heading: ", kHeadingCapacity, false);
            if (!answer) return {PrintOutcome::End::quit};
            heading_ = trim_right(*answer);
            if (heading_.empty()) state.ask_heading = false;
        }
        const std::uint64_t skipped = reader_.skip_lines(start_line - 1);
        if (skipped < start_line - 1) {
            io_.screen.write(std::to_string(skipped) + " lines in " + request_.name);
            io_.screen.newline();
            return {};
        }
    }

    const auto page_length = static_cast<std::uint64_t>(std::max(request_.page_length, 1));
    // A heading takes three lines from the text, so 60 leaves 57; raising short pages to 4 first
    // keeps one text line and stops the unsigned subtraction from wrapping.
    const std::uint64_t text_lines_per_page =
        heading_.empty() ? page_length : std::max<std::uint64_t>(page_length, 4) - 3;
    std::string raw;
    while (reader_.next_line(raw)) {
        // A page is begun only once a line for it has been read, so a file that exactly fills its
        // last page gets no empty page after it.
        if (paginated && (page_ == 0 || text_lines_on_page_ == text_lines_per_page)) start_page();
        ++text_lines_on_page_;
        if (!send(margin_) || !send(expand_tabs(raw)) || !send(kLineEnd)) return failed();
        if (io_.keyboard.break_requested()) {
            // What was gathered before the break is still printed, but the form feed of /FF is
            // not.
            if (!send_pending()) return failed();
            return {PrintOutcome::End::quit};
        }
    }
    if (request_.form_feed) pending_ += kFormFeed;
    if (!send_pending()) return failed();
    return {};
}

}  // namespace

PrintOutcome print_file(PrintIo& io, const PrintRequest& request, PrintCommandState& state) {
    PrintJob job(io, request);
    return job.run(state);
}

}  // namespace tuvo
