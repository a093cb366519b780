// The environment through getenv and environ, /proc/self/exe for the executable.
#include "platform/environment.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/host_io.h"

namespace tuvo::platform {

std::optional<std::string> environment_variable(std::string_view name) {
    // The view need not end in a null character, which getenv requires, so the name is copied into
    // a string first.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::vector<std::string> environment_strings() {
    std::vector<std::string> strings;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        strings.emplace_back(*entry);
    return strings;
}

std::vector<std::string> path_directories(std::string_view path_value) {
    std::vector<std::string> directories;
    // An empty value names no directories; the loop below would turn it into a single ".".
    if (path_value.empty()) return directories;
    while (true) {
        std::size_t colon = path_value.find(':');
        std::string_view entry = path_value.substr(0, colon);
        // The text after the last colon counts as an entry too, so ":/bin:" gives ".", "/bin" and
        // ".".
        directories.emplace_back(entry.empty() ? std::string_view(".") : entry);
        if (colon == std::string_view::npos) break;
        path_value.remove_prefix(colon + 1);
    }
    return directories;
}

std::string dos_path_list(const Drives& drives, std::string_view path_value) {
    std::string list;
    for (const auto& directory : path_directories(path_value)) {
        if (!list.empty()) list += ';';
        if (auto place = drives.place_of_host_path(directory)) {
            list += place->drive;
            list += ':';
            list += place->dos_path;
        } else {
            list += directory;
        }
    }
    return list;
}

std::optional<std::string> find_program(std::string_view name, std::string_view path_value) {
    for (const auto& directory : path_directories(path_value)) {
        std::string candidate = host::join(directory, name);
        struct stat st {};
        // stat follows links, so a link to a program is accepted. The regular-file test is needed
        // because X_OK also holds for a directory that may be entered.
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::string host_working_directory() {
    // Given a null buffer and size 0, getcwd allocates one large enough, which must be freed here.
    // It fails when the working directory has been removed, for example, and "/" stands in.
    char* path = getcwd(nullptr, 0);
    if (path == nullptr) return "/";
    std::string result(path);
    std::free(path);
    return result;
}

std::optional<std::string> executable_directory() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return std::nullopt;
    // readlink writes no terminating null, so the view takes its length from the call's result.
    return host::parent_of(std::string_view(buffer, static_cast<std::size_t>(length)));
}

bool can_create_file_at(const std::string& path, std::string& error) {
    const std::size_t slash = path.rfind('/');
    // "out.txt" is checked in ".", "/out.txt" in "/" and "/tmp/out.txt" in "/tmp".
    const std::string directory =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    // A new entry needs both write and search permission on the directory; the file itself is
    // neither looked at nor created.
    if (::access(directory.c_str(), W_OK | X_OK) == 0) return true;
    error = path + ": " + std::strerror(errno);
    return false;
}

}  // namespace tuvo::platform
