// The headless backend: no terminal, no keys of its own (they come from the key
// script). It can print what was shown as UTF-8 on standard output, so that
// one-shot commands serve in scripts and pipes: each row that scrolls off the
// top of the screen as it leaves, and at exit the screen's rows without the
// blank rows at the bottom. In a pipe run it also tells the program that
// nobody reads the screen.
#include <optional>
#include <string>

#include "platform/standard_output.h"
#include "screen/backend.h"
#include "screen/screen.h"

namespace tuvo {
namespace {

class HeadlessBackend final : public Backend {
  public:
    HeadlessBackend(bool print_transcript, bool pipe_run) : pipe_run_(pipe_run) {
        if (print_transcript) output_.emplace();
    }

    void attach(Screen& screen) override {
        if (!output_) return;
        // Rows are printed, not shown: a long line is printed whole.
        screen.set_long_rows(pipe_run_);
        screen.set_scroll_receiver([this](std::string_view line) { output_->write_line(line); });
    }

    // Before every wait and before the program hands itself over, what is gathered goes out.
    void flush(const Screen&) override {
        if (output_) output_->flush();
    }
    void hand_over() override {
        if (output_) output_->flush();
    }
    void between_units() override {
        if (output_) output_->flush_if_due();
    }
    std::optional<Key> read_key(int) override { return std::nullopt; }
    bool interactive() const override { return false; }
    bool pipe_run() const override { return pipe_run_; }
    int max_rows() const override { return Screen::kMaxRows; }

    void print_screen(const Screen& screen) override {
        if (output_) write_rows(screen, 0);
    }

    void finish(const Screen& screen) override {
        if (!output_ || finished_) return;
        finished_ = true;
        // Rows kept before the screen was attached (a transcript carried across a chain).
        for (const std::string& line : screen.scrolled_off())
            output_->write_line(line);
        // Blank lines that output wrote above the cursor are lines too (the empty
        // lines at the end of a displayed file).
        write_rows(screen, screen.hardware_row() - 1);
        output_->flush();
    }

    bool output_complete() const override { return !output_ || !output_->failed(); }

  private:
    // The screen's rows to the last that is not blank, or to row at_least when that is lower.
    void write_rows(const Screen& screen, int at_least) {
        int last = screen.rows();
        while (last > at_least && screen.whole_row_text(last).empty())
            --last;
        for (int row = 1; row <= last; ++row)
            output_->write_line(screen.whole_row_text(row));
    }

    std::optional<platform::StandardOutput> output_;
    bool pipe_run_;
    bool finished_ = false;
};

}  // namespace

std::unique_ptr<Backend> make_headless_backend(bool print_transcript, bool pipe_run) {
    return std::make_unique<HeadlessBackend>(print_transcript, pipe_run);
}

}  // namespace tuvo
