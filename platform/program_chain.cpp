// The chain between tuvo and tuvo.ov1 over memfd and execve.
#include "platform/program_chain.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>

#include "platform/host_io.h"

namespace tuvo::platform {
namespace {

// Hands a block of bytes from one program to the next across execve. The sender fills a memory
// file, rewinds it and passes its descriptor number as text after the option; the receiver parses
// that number, checks what the descriptor refers to, then reads and closes it. The limit here, 64
// MiB or 67108864 bytes, is applied on the receiving side only, before any buffer is allocated.
constexpr std::size_t kMaxCarried = 64u << 20;

}  // namespace

std::string chain_to(const std::string& program, const std::vector<std::uint8_t>& bytes,
                     const std::vector<std::string>& environment_changes) {
    // Without MFD_CLOEXEC: the descriptor must survive execve.
    int fd = memfd_create("tuvo-carried-state", 0);
    if (fd < 0) return std::string("cannot create the memory file: ") + std::strerror(errno);
    if (!host::write_all(
            fd, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) ||
        lseek(fd, 0, SEEK_SET) != 0) {
        // Taken before close, which may overwrite errno.
        std::string reason = std::strerror(errno);
        close(fd);
        return "cannot write the memory file: " + reason;
    }
    std::string fd_text = std::to_string(fd);
    std::vector<std::string> args = {program, kCarriedStateOption, fd_text};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // An entry without '=' removes that variable; otherwise the first '=' splits it, so "A=b=c"
    // sets A to "b=c". This runs before execv because execv passes on the current environment.
    for (const auto& change : environment_changes) {
        auto eq = change.find('=');
        if (eq == std::string::npos) {
            unsetenv(change.c_str());
        } else {
            setenv(change.substr(0, eq).c_str(), change.substr(eq + 1).c_str(), 1);
        }
    }
    execv(program.c_str(), argv.data());
    std::string reason = std::strerror(errno);
    close(fd);
    return "cannot start " + program + ": " + reason;
}

std::optional<std::vector<std::uint8_t>> receive_chained_bytes(const std::string& fd_text,
                                                               std::string& error) {
    char* end = nullptr;
    errno = 0;
    long fd_long = std::strtol(fd_text.c_str(), &end, 10);
    // Rejects empty text, trailing characters such as "5x", and numbers that do not fit a
    // descriptor.
    if (errno != 0 || end == fd_text.c_str() || *end != '\0' || fd_long < 0 || fd_long > INT_MAX) {
        error = "bad carried-state descriptor " + fd_text;
        return std::nullopt;
    }
    int fd = static_cast<int>(fd_long);
    struct stat st {};
    // A memory file counts as a regular file here, so a pipe or terminal on that number is
    // refused.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<std::size_t>(st.st_size) > kMaxCarried) {
        error = "no carried state on descriptor " + fd_text;
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        // Reading at explicit offsets makes the result independent of the descriptor's current
        // position.
        ssize_t n = pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        // An early end or an error leaves got short, which the size check after the loop turns
        // into a failure.
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    if (got != bytes.size()) {
        error = "the carried state could not be read";
        return std::nullopt;
    }
    return bytes;
}

bool is_executable_file(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace tuvo::platform
