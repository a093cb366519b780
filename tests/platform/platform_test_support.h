// Helpers for the platform tests: raw host access to check what the platform
// layer did on disk, and the probe for user extended attributes on the test
// file system.
#pragma once

#include <sys/stat.h>
#include <sys/xattr.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "platform/dos_status.h"

namespace tuvo::platform {

// Statuses show as their DOS codes in test failures.
inline void PrintTo(DosStatus status, std::ostream* out) {
    *out << "DOS status " << static_cast<int>(status);
}

}  // namespace tuvo::platform

namespace tuvo::platform::test_support {

// Whether files in `directory` can carry user.* extended attributes.
inline bool user_xattrs_supported(const std::filesystem::path& directory) {
    std::filesystem::path probe = directory / ".xattr-probe";
    {
        FILE* f = std::fopen(probe.c_str(), "w");
        if (f) std::fclose(f);
    }
    bool supported = setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
    std::filesystem::remove(probe);
    return supported;
}

inline std::optional<std::string> get_xattr(const std::filesystem::path& path, const char* name) {
    char buffer[256];
    ssize_t n = getxattr(path.c_str(), name, buffer, sizeof buffer);
    if (n < 0) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(n));
}

inline void set_xattr(const std::filesystem::path& path, const char* name, const std::string& v) {
    setxattr(path.c_str(), name, v.data(), v.size(), 0);
}

inline mode_t mode_of(const std::filesystem::path& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

}  // namespace tuvo::platform::test_support

#define TUVO_SKIP_WITHOUT_XATTRS(dir)                                                  \
    if (!::tuvo::platform::test_support::user_xattrs_supported(dir)) {                 \
        GTEST_SKIP() << "the temporary file system keeps no user extended attributes"; \
    }
