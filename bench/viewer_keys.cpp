// Times the viewer on a large file: opening it, End (the forward scan to the
// last page), then PgUp, Home and PgDn, each as the time from one key to the
// next prompt, with the reads of the file and the bytes they brought in.
//
//   bench_viewer_keys FILE
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "command/viewer/viewer.h"
#include "screen/backend.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace {

using Clock = std::chrono::steady_clock;

// Serves the viewer's reads from a file descriptor and counts them, so that KeyTimer can note how
// much reading had been done at each prompt.
class BenchFile : public tuvo::ByteSource {
  public:
    // The offset of the file's end is its size. A failed open leaves the size at 0 and the
    // descriptor negative, which ok() reports and the destructor skips.
    explicit BenchFile(const char* path) : fd_(::open(path, O_RDONLY)) {
        if (fd_ >= 0) size_ = static_cast<std::uint64_t>(::lseek(fd_, 0, SEEK_END));
    }
    ~BenchFile() override {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    BenchFile(const BenchFile&) = delete;
    BenchFile& operator=(const BenchFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    std::uint64_t size() const override { return size_; }
    std::optional<std::size_t> read_at(std::uint64_t offset,
                                       std::span<unsigned char> buffer) override {
        // pread takes its own offset, so it does not matter that the constructor left the file
        // position at the end. A read at the end of the file gives 0 bytes and still counts as a
        // read; a failed one gives nullopt and is not counted.
        const ssize_t n = ::pread(fd_, buffer.data(), buffer.size(), static_cast<off_t>(offset));
        if (n < 0) return std::nullopt;
        ++reads;
        bytes += static_cast<std::uint64_t>(n);
        return static_cast<std::size_t>(n);
    }

    std::uint64_t reads = 0;
    std::uint64_t bytes = 0;

  private:
    int fd_;
    std::uint64_t size_ = 0;
};

// Hands out the keys one at a time and notes when each is asked for: the time
// between two requests is what the key before took.
class KeyTimer : public tuvo::Backend {
  public:
    // The keys are taken over, but the file is only referred to, so it must outlive the timer;
    // main declares it first.
    KeyTimer(std::deque<tuvo::Key> keys, const BenchFile& file)
        : keys_(std::move(keys)), file_(file) {}

    void flush(const tuvo::Screen&) override {}
    std::optional<tuvo::Key> read_key(int) override {
        // Marked before the queue is looked at, so a request that finds no key left still closes
        // the span of the last key.
        marks.push_back({Clock::now(), file_.reads, file_.bytes});
        if (keys_.empty()) return std::nullopt;
        const tuvo::Key key = keys_.front();
        keys_.pop_front();
        return key;
    }
    bool interactive() const override { return true; }
    int max_rows() const override { return 25; }
    void finish(const tuvo::Screen&) override {}

    // The counts are running totals since the file was opened; the cost of one key is the
    // difference of two neighbouring marks.
    struct Mark {
        Clock::time_point when;
        std::uint64_t reads;
        std::uint64_t bytes;
    };
    std::vector<Mark> marks;

  private:
    std::deque<tuvo::Key> keys_;
    const BenchFile& file_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_viewer_keys FILE\n");
        return 2;
    }
    BenchFile file(argv[1]);
    if (!file.ok()) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 2;
    }
    using tuvo::Key;
    namespace scan = tuvo::scan;
    // Esc comes last, to leave the viewer. The names are kept beside the keys because the report
    // pairs steps[i] with the span from mark i to mark i + 1.
    const std::vector<std::pair<const char*, Key>> steps = {
        {"End", Key::ext(scan::kEnd)},   {"PgUp", Key::ext(scan::kPgUp)},
        {"PgUp", Key::ext(scan::kPgUp)}, {"Home", Key::ext(scan::kHome)},
        {"PgDn", Key::ext(scan::kPgDn)}, {"End", Key::ext(scan::kEnd)},
        {"Esc", Key::character(27)},
    };
    std::deque<Key> keys;
    for (const auto& step : steps)
        keys.push_back(step.second);
    KeyTimer timer(keys, file);
    tuvo::Screen screen;
    tuvo::Keyboard keyboard(timer, screen);
    std::vector<unsigned char> buffer(61440);
    tuvo::ViewerIo io{screen, keyboard, timer, buffer};
    tuvo::ViewRequest request(file);
    request.form = tuvo::ViewerForm::file_list;
    request.name = argv[1];
    tuvo::ViewerState state;

    const auto start = Clock::now();
    tuvo::view_file(io, request, state);

    const auto seconds = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    // The first mark is the first request for a key, so this span is the opening alone, before any
    // key was handed out.
    std::printf("open        %9.6f s  reads %llu\n", seconds(start, timer.marks[0].when),
                static_cast<unsigned long long>(timer.marks[0].reads));
    // A key gets a row only if another request followed it: seven marks give six rows, from End to
    // the second End, and none for Esc. The second test keeps steps[i] in range if requests go on
    // after the keys run out.
    for (std::size_t i = 0; i + 1 < timer.marks.size() && i < steps.size(); ++i) {
        const auto& before = timer.marks[i];
        const auto& after = timer.marks[i + 1];
        std::printf("%-11s %9.6f s  reads %llu  bytes %llu\n", steps[i].first,
                    seconds(before.when, after.when),
                    static_cast<unsigned long long>(after.reads - before.reads),
                    static_cast<unsigned long long>(after.bytes - before.bytes));
    }
    std::printf("last screen row: %s\n", screen.row_text(25).c_str());
    return 0;
}
