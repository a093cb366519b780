// The reading thread: it waits for a request, reads, and says it is done. Its
// signals are blocked while it is made, so it never has them.
#include "platform/background_read.h"

#include <pthread.h>
#include <signal.h>

namespace tuvo::platform {

BackgroundRead::BackgroundRead(const DosFile& file) : file_(file) {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    thread_ = std::thread([this] { run(); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

BackgroundRead::~BackgroundRead() {
    ending_ = true;
    requested_.release();
    thread_.join();
}

void BackgroundRead::start(std::uint64_t offset, std::span<char> buffer) {
    offset_ = offset;
    buffer_ = buffer;
    requested_.release();
}

Result<std::size_t> BackgroundRead::wait() {
    finished_.acquire();
    return result_;
}

Result<std::size_t> read_in_halves(const DosFile& file, BackgroundRead& helper,
                                   std::uint64_t offset, std::span<char> buffer) {
    const std::size_t half = buffer.size() / 2;
    helper.start(offset + half, buffer.subspan(half));
    const Result<std::size_t> first = file.read_at(offset, buffer.first(half));
    const Result<std::size_t> second = helper.wait();
    if (!first) return first;
    // A first half cut short is the end of the file: what the second found lies beyond it.
    if (*first < half) return first;
    if (!second) return second;
    return half + *second;
}

void BackgroundRead::run() {
    for (;;) {
        requested_.acquire();
        if (ending_) return;
        result_ = file_.read_at(offset_, buffer_);
        finished_.release();
    }
}

}  // namespace tuvo::platform
