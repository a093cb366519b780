// The headless backend: no terminal, no keys of its own (they come from the key
// script). At exit it can print what was shown, the lines scrolled off the
// screen and then the screen's rows without the blank rows at the bottom, as
// UTF-8 on standard output, so that one-shot commands serve in scripts and pipes.
#include <cstdio>
#include <string>

#include "screen/backend.h"
#include "screen/screen.h"

namespace tuvo {
namespace {

class HeadlessBackend final : public Backend {
  public:
    explicit HeadlessBackend(bool print_transcript) : print_transcript_(print_transcript) {}

    void flush(const Screen&) override {}
    std::optional<Key> read_key(int) override { return std::nullopt; }
    bool interactive() const override { return false; }
    int max_rows() const override { return Screen::kMaxRows; }

    void finish(const Screen& screen) override {
        if (!print_transcript_ || finished_) return;
        finished_ = true;
        std::string text;
        for (const std::string& line : screen.scrolled_off()) {
            text += line;
            text += '\n';
        }
        int last = screen.rows();
        while (last > 0 && screen.row_text(last).empty())
            --last;
        for (int row = 1; row <= last; ++row) {
            text += screen.row_text(row);
            text += '\n';
        }
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }

  private:
    bool print_transcript_;
    bool finished_ = false;
};

}  // namespace

std::unique_ptr<Backend> make_headless_backend(bool print_transcript) {
    return std::make_unique<HeadlessBackend>(print_transcript);
}

}  // namespace tuvo
