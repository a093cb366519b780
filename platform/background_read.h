// Reads the blocks of one open file on a thread of its own, so that a caller that
// reads another file at the same time has both blocks in about the time of one:
// for files the page cache holds, the copy out of it is the bulk of reading them.
// The thread takes no signals, so that Ctrl+C and the termination signals still
// reach the main thread as before.
#pragma once

#include <cstdint>
#include <semaphore>
#include <span>
#include <thread>

#include "platform/dos_file.h"
#include "platform/result.h"

namespace tuvo::platform {

class BackgroundRead {
  public:
    // The thread that will read `file` (which must outlive it).
    explicit BackgroundRead(const DosFile& file);
    BackgroundRead(const BackgroundRead&) = delete;
    BackgroundRead& operator=(const BackgroundRead&) = delete;
    ~BackgroundRead();

    // Starts a read of buffer.size() bytes at offset (as DosFile::read_at); the buffer is
    // the thread's until wait() returns. One read at a time.
    void start(std::uint64_t offset, std::span<char> buffer);
    // Waits for the read started last and gives its result.
    Result<std::size_t> wait();

  private:
    void run();

    const DosFile& file_;
    std::binary_semaphore requested_{0};
    std::binary_semaphore finished_{0};
    std::uint64_t offset_ = 0;
    std::span<char> buffer_;
    Result<std::size_t> result_{std::size_t{0}};
    bool ending_ = false;
    std::thread thread_;
};

// Reads buffer.size() bytes at offset from the file `helper` reads, as DosFile::read_at does
// (fewer only at the end of the file): the second half on the helper's thread while this
// thread reads the first.
Result<std::size_t> read_in_halves(const DosFile& file, BackgroundRead& helper,
                                   std::uint64_t offset, std::span<char> buffer);

}  // namespace tuvo::platform
