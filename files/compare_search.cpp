// The compare and search actions and their handlers.
#include "files/compare_search.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

#include "command/vocabulary/command_table.h"
#include "platform/background_read.h"
#include "platform/dos_file.h"
#include "platform/read_buffer.h"
#include "platform/text.h"
#include "screen/field_entry.h"
#include "screen/questions.h"

namespace tuvo {
namespace {

using platform::DosFile;

constexpr std::size_t kCompareBlock = 256 * 1024;
constexpr std::uint64_t kSearchChunk = 256 * 1024;
// Files from this size on are read with a second thread (the compare's output on a
// thread of its own, each chunk of a search in two halves at once), in blocks large
// enough that handing them over costs nothing next to reading them.
constexpr std::uint64_t kParallelReadFrom = 16 * 1024 * 1024;
// A compare takes two of these blocks, one for each file, so its buffer is 8 MiB for large files
// instead of 512 KiB.
constexpr std::size_t kParallelBlock = 4 * 1024 * 1024;
constexpr std::size_t kSearchTextCapacity = 40;
constexpr int kListSaveArea = 3;

// The first offset at which the two blocks differ; a byte that only one block
// holds counts as a difference.
std::optional<std::size_t> first_difference(std::span<const char> a, std::span<const char> b) {
    // Equal blocks, the common case, are settled by the one memcmp; the position is looked for
    // only once a difference is known. With blocks of 100 and 80 bytes whose first 80 agree, the
    // result is 80, the first offset that only one of them holds.
    const std::size_t common = std::min(a.size(), b.size());
    if (std::memcmp(a.data(), b.data(), common) == 0) {
        if (a.size() == b.size()) return std::nullopt;
        return common;
    }
    const auto [at, ignored] =
        std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(common), b.begin());
    return static_cast<std::size_t>(at - a.begin());
}

// One file's search: the "File: " header, once, and the matching pieces.
class FileSearch {
  public:
    // Keeps references to task and pattern, so both must outlive the object. One object serves one
    // file, as header_shown_ is not reset.
    FileSearch(FileTask& task, const SearchPattern& pattern) : task_(task), pattern_(pattern) {}

    // Reads the file piece by piece into the scanner's own buffer and lets the scanner hand the
    // matches to show_match. A file that cannot be opened is reported and the command goes on to
    // the next one; a break request is what makes this return quit.
    ActionOutcome run() {
        ProgramState& state = task_.state;
        // A failed location is turned into a failed open with the same status, so the one check
        // below covers both cases.
        const auto location = locate_current(task_);
        auto file = location ? DosFile::open_for_reading(*location)
                             : platform::Result<DosFile>(location.status());
        if (!file) {
            report_not_found(task_, task_.file.full_specification());
            return ActionOutcome::next_file;
        }
        // With no_warning set the header is held back until show_match has a first match, so a
        // file without matches shows nothing.
        if (!task_.no_warning) show_header();
        // The file is read up to the size it had when opened, so that the last read
        // is the one that brings its last bytes, and the scanner is told so.
        const std::uint64_t size = file->size_at_open();
        const bool parallel = size >= kParallelReadFrom;
        // A file smaller than a chunk asks for no more than its own size: 10,000 bytes for a
        // 10,000-byte file, 256 KiB for one of 1 MiB, and 4 MiB for one of 20 MiB.
        TextScanner scanner(pattern_, static_cast<std::size_t>(std::min<std::uint64_t>(
                                          size, parallel ? kParallelBlock : kSearchChunk)));
        std::optional<platform::BackgroundRead> helper;
        if (parallel) helper.emplace(*file);
        const MatchHandler on_match = [this](const PieceMatch& match) { return show_match(match); };
        ProgressLine::Piece progress(state.progress, "Search", task_.file.name12(), size);
        for (std::uint64_t offset = 0; offset < size;) {
            progress.advance(offset);
            if (state.keyboard.break_requested()) {
                // In the file-list screen Ctrl+C only ends this search.
                if (!task_.single_file) cancel_command(task_);
                return ActionOutcome::quit;
            }
            // The space is asked for anew before each read, as scan may have changed what is free.
            // It is then cut to the bytes still missing up to size, so bytes added to the file
            // after it was opened are not read.
            const std::span<char> room = scanner.space();
            const std::span<char> space = room.first(
                static_cast<std::size_t>(std::min<std::uint64_t>(room.size(), size - offset)));
            const auto read = helper ? platform::read_in_halves(*file, *helper, offset, space)
                                     : file->read_at(offset, space);
            // A failed or empty read ends the loop without a message, and matches already shown
            // stay. The empty case must leave the loop, since offset would no longer grow.
            if (!read || *read == 0) break;
            offset += *read;
            // offset already includes this read, so the last argument becomes true with the read
            // that reaches size.
            if (!scanner.scan(*read, on_match, offset >= size)) break;
        }
        scanner.finish(on_match);
        return ActionOutcome::next_file;
    }

  private:
    // Writes the header in two forms: the spool file, if open, gets the heading built from name
    // parts, and the screen gets the "File: " line. The flag is set first, so show_match does not
    // call this again for the same file.
    void show_header() {
        header_shown_ = true;
        ExecutionContext& context = task_.context;
        if (context.spool_file.is_open()) {
            // The name is taken apart by position: characters 0 to 7 are the name, 8 is skipped,
            // and 9 to 11 are the extension. name12 must therefore give at least 9 characters, as
            // substr throws when its start lies past the end. Padding blanks may stay, since
            // spool_heading drops them.
            const std::string name = task_.file.name12();
            context.spool_file.write_line(
                task_.state,
                spool_heading(command_row(CommandId::search_files).op_name, task_.file.drive,
                              task_.file.directory, std::string_view(name).substr(0, 8),
                              std::string_view(name).substr(9, 3)));
        }
        ReportItems items;
        items.heading = "File: " + task_.file.full_specification();
        task_.state.screen.write(report_line(CommandId::search_files, items));
        task_.state.screen.newline();
    }

    // Called by the scanner for each match. It records the match in the run status, then writes
    // the same numbered line to the screen and to the spool file if one is open.
    bool show_match(const PieceMatch& match) {
        task_.state.run_status.match_found = true;
        if (!header_shown_) show_header();
        Screen& screen = task_.state.screen;
        const std::string number = right_aligned(match.line_number, 5) + "  ";
        // A piece without a tab is shown as it lies in the scanner's buffer.
        std::string expanded;
        // text is only a view, either of the scanner's buffer or of expanded. That is why expanded
        // is declared outside the branch: it has to live until the last write below.
        std::string_view text = match.piece;
        if (text.find('\t') != std::string_view::npos) {
            expanded = expand_tabs(text);
            text = expanded;
        }
        text = trim_right(text);
        screen.write(number);
        screen.write_raw(text);
        screen.newline();
        if (task_.context.spool_file.is_open())
            task_.context.spool_file.write_line(task_.state, number + std::string(text));
        // With first_only the answer is false after the first match, which asks the scanner to
        // stop; otherwise the search goes on.
        return !task_.context.has(SwitchId::first_only);
    }

    FileTask& task_;
    const SearchPattern& pattern_;
    bool header_shown_ = false;
};

}  // namespace

// Waits for a key with the prompt on the bottom row of the window. The pipe-run check comes first,
// so that nothing is drawn when the wait is skipped.
void press_any_key(ProgramState& state) {
    Screen& screen = state.screen;
    if (skip_wait_in_pipe_run(screen, state.keyboard)) return;
    screen.move_to(1, screen.window_height());
    write_continue_prompt(screen);
    screen.clear_to_eol();
    (void)read_raw_key(screen, state.keyboard);
}

// Esc and an entry left empty give the same result, an empty string, and the callers take that as
// no search.
std::string ask_search_text(ProgramState& state) {
    state.screen.write("Search for: ");
    KeyTraps traps;
    traps.trap(ascii::kEsc);
    const FieldResult entry = field_entry(state.screen, state.keyboard, kSearchTextCapacity, traps);
    state.screen.newline();
    return entry.end == FieldResult::End::entered ? entry.text : std::string{};
}

// Opens the output first, then the input, and compares them block by block up to the first
// difference. Missing files, read errors and differences all return next_file, so one bad pair
// does not end the command.
ActionOutcome compare_file(FileTask& task) {
    ProgramState& state = task.state;
    (void)derive_output(task);
    const auto output_location = locate_name(task, task.context.output_drive,
                                             task.context.output_directory, task.output_name);
    auto output = output_location ? DosFile::open_for_reading(*output_location)
                                  : platform::Result<DosFile>(output_location.status());
    if (!output) {
        // A file that is there but cannot be read is not a missing one.
        if (output_location && output_location->exists()) {
            report_not_found(task, full_output_specification(task));
        } else {
            show_task_message(task, Message{MessageId::no_file_matching, task.output_name});
        }
        return ActionOutcome::next_file;
    }
    const auto input_location = locate_current(task);
    auto input = input_location ? DosFile::open_for_reading(*input_location)
                                : platform::Result<DosFile>(input_location.status());
    if (!input) {
        report_not_found(task, task.file.full_specification());
        return ActionOutcome::next_file;
    }
    // Both files are read up to the longer one's size as opened, and no further.
    const std::uint64_t longer = std::max(input->size_at_open(), output->size_at_open());
    const bool parallel = longer >= kParallelReadFrom;
    const std::size_t block = parallel ? kParallelBlock : kCompareBlock;
    // Both blocks begin on a page boundary, as the block size is a multiple of a page.
    const platform::ReadBuffer buffer(2 * block);
    // The one buffer is split in two: the input takes the first half and the output the second.
    // With 256 KiB blocks the output half begins at byte 262,144.
    const std::span<char> input_block = buffer.span().first(block);
    const std::span<char> output_block = buffer.span().subspan(block);
    std::optional<platform::BackgroundRead> output_reader;
    if (parallel) output_reader.emplace(*output);
    ProgressLine::Piece progress(state.progress, "Compare", task.file.name12(), longer);
    // offset moves by whole blocks, whatever the reads returned; the checks at the end of the body
    // leave the loop before a short block could matter.
    for (std::uint64_t offset = 0;; offset += block) {
        progress.advance(offset);
        if (state.keyboard.break_requested()) {
            // For a single file a break just ends this compare; otherwise the whole command is
            // canceled.
            if (task.single_file) return ActionOutcome::next_file;
            cancel_command(task);
            return ActionOutcome::quit;
        }
        // Started before the input is read, so that the two reads overlap. Until wait returns,
        // output_block belongs to the reader and must not be looked at; wait is reached even when
        // the input read failed.
        if (output_reader) output_reader->start(offset, output_block);
        const auto input_count = input->read_at(offset, input_block);
        const auto output_count =
            output_reader ? output_reader->wait() : output->read_at(offset, output_block);
        if (!input_count || !output_count) {
            report_not_found(task, task.file.full_specification());
            return ActionOutcome::next_file;
        }
        const auto difference =
            first_difference(input_block.first(*input_count), output_block.first(*output_count));
        if (difference) {
            state.run_status.difference_found = true;
            // The address counts from 0 at the start of the file. With 256 KiB blocks, a
            // difference at byte 10 of the second block is 262,144 + 10 = 262,154.
            state.screen.write(task.file.normalized() + " and " + task.output_name +
                               " DIFFERENT at address " + right_aligned(offset + *difference, 8));
            state.screen.newline();
            return ActionOutcome::next_file;
        }
        // Here both blocks had the same length, since unequal lengths count as a difference. A
        // short block is therefore the end of both files. The second test covers sizes that are an
        // exact multiple of the block: at 524,288 bytes the second block is full, and 262,144 +
        // 262,144 reaches longer, so no empty third read is made. Two empty files leave by the
        // first test and are reported as equal.
        if (*input_count < block || offset + block >= longer) break;
    }
    ReportItems items;
    items.output = full_output_specification(task);
    report_action(task, items);
    return ActionOutcome::next_file;
}

ActionOutcome search_file(FileTask& task, const SearchPattern& pattern) {
    return FileSearch(task, pattern).run();
}

void run_compare_files(ProgramState& state, ExecutionContext& context) {
    run_per_file_command(state, context, PerFileCommand{compare_file, {}});
}

// The pattern is built in prepare and dereferenced by the per-file action, so prepare must have
// returned true before the first file is searched.
void run_search_files(ProgramState& state, ExecutionContext& context) {
    std::string text = context.parse.search_text;
    std::optional<SearchPattern> pattern;
    const auto prepare = [&] {
        // The question is asked only when the command line gave no text. If the answer is empty
        // too, prepare returns false, and neither the pattern nor search_ran is set.
        if (text.empty()) text = ask_search_text(state);
        if (text.empty()) return false;
        pattern.emplace(text);
        state.run_status.search_ran = true;
        return true;
    };
    run_per_file_command(
        state, context,
        PerFileCommand{[&](FileTask& task) { return search_file(task, *pattern); }, prepare});
}

// Runs one search on a cleared full window over the file list. The save and restore use the same
// area, and each path passes the restore, so the list comes back after an empty entry or a break
// as well.
void search_file_from_list(ProgramState& state, ExecutionContext& context,
                           const CurrentFile& file) {
    Screen& screen = state.screen;
    screen.save(kListSaveArea);
    screen.full_window();
    screen.clear_window();
    const std::string text = ask_search_text(state);
    if (!text.empty()) {
        const SearchPattern pattern(text);
        FileTask task(state, context, file);
        task.single_file = true;
        task.no_warning = true;
        // After a break the list returns at once; otherwise the wait leaves the results on the
        // screen until a key is pressed.
        if (search_file(task, pattern) != ActionOutcome::quit) press_any_key(state);
    }
    screen.restore(kListSaveArea);
}

}  // namespace tuvo
