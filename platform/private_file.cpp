// Owner-only files written whole, through mkstemp and rename.
#include "platform/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/host_io.h"

namespace tuvo::platform {
// Fills a fresh temporary file in the destination's own directory, flushes it to disk, closes it,
// then renames it over the destination. Sharing the directory keeps the rename within one file
// system, and the flush comes first so the new name does not point at unwritten data.
bool write_private_file(const std::string& path, std::string_view content, std::string& error) {
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string temporary = directory + "/.tuvo-cwd-XXXXXX";
    // mkstemp makes the file 0600 whatever the umask says.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = host::write_all(fd, content) && ::fsync(fd) == 0;
    // close may change errno, so the reason for a failed write or fsync is kept first.
    const int saved_errno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(written && closed ? errno : saved_errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace tuvo::platform
