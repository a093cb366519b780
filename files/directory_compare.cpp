// The side-by-side comparison of two directories: the input list (narrowed by
// the directory comparison filter under /BO and /DI), the output list built by
// the same rules in the output directory, and one merge of the two name-ordered
// lists into the lines of the comparison window.
//
// The filter narrows the input list only. Run on the output list it would find
// every output file in its own directory, so /DI would drop them all; instead
// the names of the output files it found identical to an input file come back
// from the input side, and the merge leaves those out, so that /DI shows the
// input files missing or different in the output and the output files missing
// from the input.
#include "files/directory_compare.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "command/vocabulary/messages.h"
#include "files/compare_search.h"
#include "files/listings.h"
#include "system/drive_services.h"
#include "system/file_search.h"

namespace tuvo {
namespace {

constexpr std::string_view kHeadingBox = "01010380061";
constexpr int kSaveArea = 1;
constexpr int kWindowColumn = 2;
constexpr int kWindowRow = 4;
constexpr int kWindowWidth = 78;
constexpr int kWindowHeight = 22;
constexpr int kOutputHeadingColumn = 39;
constexpr std::size_t kHalfWidth = 40;
// Kind and name decide which files are namesakes; date, time and size as well
// decide whether they are identical (the first fields of the name layout).
constexpr std::size_t kNameKey = 1 + kNameWidth;
constexpr std::size_t kIdentityKey = kNameKey + kDateWidth + kTimeWidth + kSizeWidth;

using ListName = std::array<char, kNameWidth>;

// One side of a line: name, size, date and time, and four blanks.
std::string half_line(const EntryFields& fields) {
    return name_size_date_time(fields) + "    ";
}

// The output side's pattern: every "?" of the output pattern takes the input
// pattern's character at its place, as output names are derived from input
// names, so that D:=*.TXT compares the .TXT files of both directories.
ParsedFilespec output_side(const ParsedFilespec& output, const ParsedFilespec& input) {
    ParsedFilespec side = output;
    const auto derive = [](std::string& pattern, const std::string& from) {
        for (std::size_t i = 0; i < pattern.size() && i < from.size(); ++i)
            if (pattern[i] == '?') pattern[i] = from[i];
    };
    derive(side.name_pattern, input.name_pattern);
    derive(side.extension_pattern, input.extension_pattern);
    side.normalized = std::string(1, output.drive_letter()) + ":" + side.name_pattern + "." +
                      side.extension_pattern;
    return side;
}

int compare_prefix(const FileListEntry& a, const FileListEntry& b, std::size_t length) {
    return std::memcmp(a.text.data(), b.text.data(), length);
}

class Comparison {
  public:
    Comparison(ProgramState& state, const ExecutionContext& context, const ParsedFilespec& output,
               const FileList& input, std::vector<ListName> identical_outputs)
        : state_(state),
          context_(context),
          output_pattern_(output),
          input_(input),
          output_(state.file_list),
          identical_outputs_(std::move(identical_outputs)) {
        std::sort(identical_outputs_.begin(), identical_outputs_.end());
    }

    void show() {
        Screen& screen = state_.screen;
        screen.save(kSaveArea);
        screen.full_window();
        screen.clear_window();
        screen.draw_box(kHeadingBox);
        screen.move_to(2, 2);
        screen.write(input_specification());
        screen.move_to(kOutputHeadingColumn, 2);
        screen.write("   " + output_specification());
        screen.open_window_at(kWindowColumn, kWindowRow, kWindowWidth, kWindowHeight);
        page_length_ = screen.window_height() - 1;
        if (merge()) press_any_key(state_);
        screen.restore(kSaveArea);
    }

  private:
    // Walks both lists once; false when Esc ended the display.
    bool merge() {
        std::size_t a = 1;
        std::size_t b = 1;
        while (a <= input_.count() || b <= output_.count()) {
            bool written = true;
            if (b > output_.count()) {
                written = one_sided_input(a++);
            } else if (a > input_.count()) {
                written = one_sided_output(b++);
            } else {
                const int order = compare_prefix(input_.entry(a), output_.entry(b), kNameKey);
                if (order == 0)
                    written = pair(a++, b++);
                else if (order < 0)
                    written = one_sided_input(a++);
                else
                    written = one_sided_output(b++);
            }
            if (written && !line_done()) return false;
        }
        return true;
    }

    bool pair(std::size_t a, std::size_t b) {
        const FileListEntry& left = input_.entry(a);
        const FileListEntry& right = output_.entry(b);
        const bool identical =
            compare_prefix(left, right, kIdentityKey) == 0 && left.bytes == right.bytes;
        if (identical && context_.has(SwitchId::differences)) return false;
        write_line(half_line(input_.unpack(a)) + half_line(output_.unpack(b)), identical);
        return true;
    }

    bool one_sided_input(std::size_t a) {
        if (context_.has(SwitchId::both)) return false;
        write_line(half_line(input_.unpack(a)), false);
        return true;
    }

    bool one_sided_output(std::size_t b) {
        if (context_.has(SwitchId::both)) return false;
        const EntryFields fields = output_.unpack(b);
        if (context_.has(SwitchId::differences) &&
            std::binary_search(identical_outputs_.begin(), identical_outputs_.end(), fields.name))
            return false;
        write_line(std::string(kHalfWidth, ' ') + half_line(fields), false);
        return true;
    }

    // The line without its trailing blanks, which would run past the window's edge.
    void write_line(std::string text, bool reverse) {
        text.erase(text.find_last_not_of(' ') + 1);
        Screen& screen = state_.screen;
        screen.set_reverse(reverse);
        screen.write(text);
        screen.set_reverse(false);
    }

    // Ends a line and asks the continue question after a full page; false for Esc.
    bool line_done() {
        state_.screen.newline();
        if (++lines_ < page_length_) return true;
        lines_ = 0;
        return continue_question(state_);
    }

    std::string input_specification() const {
        const ParsedFilespec& input = context_.input;
        return full_file_specification(context_.input_drive, context_.input_path,
                                       input.name_pattern + "." + input.extension_pattern);
    }

    std::string output_specification() const {
        return full_file_specification(
            context_.output_drive, context_.output_directory,
            output_pattern_.name_pattern + "." + output_pattern_.extension_pattern);
    }

    ProgramState& state_;
    const ExecutionContext& context_;
    const ParsedFilespec& output_pattern_;
    const FileList& input_;
    const FileList& output_;
    std::vector<ListName> identical_outputs_;
    int page_length_ = 1;
    int lines_ = 0;
};

}  // namespace

void run_compare_directories(ProgramState& state, ExecutionContext& context) {
    const ParsedFilespec output = output_side(context.parse.output, context.input);
    std::vector<ListName> identical_outputs;
    std::vector<DirectoryHit> output_entries;
    ListRequest input_request = list_request(context);
    input_request.sort_key = SortKey::name;
    input_request.identical_outputs = &identical_outputs;
    input_request.output_side_pattern = output.name_pattern + output.extension_pattern;
    input_request.output_entries = &output_entries;
    if (build_file_list(state, input_request) != BuildOutcome::built) return;
    // Where the filter ran it has read the output directory's entries.
    const bool output_read = input_request.compare_both || input_request.compare_differences;
    const FileList input = state.file_list;

    const char output_drive = context.output_drive;
    (void)state.drives.select_drive(output_drive);
    if (state.drives.change_directory(output_drive, context.output_directory) !=
        platform::DosStatus::ok) {
        show_message_line(state,
                          Message{MessageId::directory_not_found,
                                  std::string(1, output_drive) + ":" + context.output_directory});
        (void)state.drives.select_drive(context.input_drive);
        return;
    }
    ListRequest output_request = input_request;
    output_request.input = &output;
    output_request.input_path = context.output_directory;
    output_request.compare_both = false;
    output_request.compare_differences = false;
    output_request.identical_outputs = nullptr;
    output_request.output_entries = nullptr;
    if (output_read) output_request.entries = &output_entries;
    const BuildOutcome built = build_file_list(state, output_request);
    (void)state.drives.select_drive(context.input_drive);
    if (built != BuildOutcome::built) return;
    Comparison(state, context, output, input, std::move(identical_outputs)).show();
}

}  // namespace tuvo
