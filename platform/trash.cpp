// The Trash: finding the trash directory of an entry's file system, making its
// files/ and info/ directories, the info file and the rename, all relative to
// open directories so that no path swapped in the meantime redirects them.
#include "platform/trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

#include "platform/environment.h"
#include "platform/host_io.h"

namespace tuvo::platform {
namespace {

using host::UniqueFd;

constexpr mode_t kPrivateDirectory = 0700;
constexpr mode_t kInfoFileMode = 0600;
constexpr int kNameAttempts = 1000;
constexpr std::string_view kInfoSuffix = ".trashinfo";

TrashResult not_moved(TrashOutcome outcome, std::string reason) {
    TrashResult result;
    result.outcome = outcome;
    result.reason = std::move(reason);
    return result;
}

TrashResult unavailable(const std::string& what, int error) {
    return not_moved(TrashOutcome::unavailable, what + ": " + std::strerror(error));
}

// O_DIRECTORY makes the open fail on anything but a directory. Callers add O_NOFOLLOW to refuse a
// link as the last component, or O_PATH for a handle that needs no read permission.
UniqueFd open_directory(int at, const char* name, int extra_flags = 0) {
    return UniqueFd(openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | extra_flags));
}

// The absolute path of an open directory, links resolved.
std::optional<std::string> directory_path(int directory) {
    const std::string link = "/proc/self/fd/" + std::to_string(directory);
    std::string path(PATH_MAX, '\0');
    const ssize_t length = readlink(link.c_str(), path.data(), path.size());
    // readlink adds no NUL and cuts a long target silently, so a completely filled buffer is taken
    // as a cut path and rejected.
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return std::nullopt;
    path.resize(static_cast<std::size_t>(length));
    if (path.front() != '/') return std::nullopt;
    return path;
}

// The device of a path, or of its nearest ancestor that exists (what a directory made there
// would lie on).
std::optional<dev_t> device_of_nearest(std::string path) {
    // Only ENOENT climbs to the parent. With /home/u/.local present but share missing,
    // /home/u/.local/share/Trash gives the device of /home/u/.local. Any other error, or a failure
    // at the root, ends the search with nothing.
    for (;;) {
        struct stat st {};
        if (stat(path.c_str(), &st) == 0) return st.st_dev;
        if (errno != ENOENT || path == "/") return std::nullopt;
        path = host::parent_of(path);
    }
}

// The top directory of the file system that holds `directory` (absolute, canonical): the last
// directory upwards still on `device`.
std::string top_directory(std::string directory, dev_t device) {
    // Each step looks one level up and stops before the device changes. From /mnt/usb/a/b, with
    // /mnt on another device, the result is /mnt/usb. A parent that cannot be examined also stops
    // the climb.
    while (directory != "/") {
        const std::string parent = host::parent_of(directory);
        struct stat st {};
        if (stat(parent.c_str(), &st) != 0 || st.st_dev != device) break;
        directory = parent;
    }
    return directory;
}

// Makes each missing directory of an absolute path, private to the user.
bool make_directories(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (errno != ENOENT || path == "/") return false;
    // The recursion reaches the nearest existing ancestor first, then makes the levels downwards
    // on the way back. An ancestor that exists but is no directory makes the whole call fail.
    if (!make_directories(host::parent_of(path))) return false;
    // EEXIST counts as success, since another process may have made the directory after the stat
    // above.
    return mkdir(path.c_str(), kPrivateDirectory) == 0 || errno == EEXIST;
}

// A directory of `at` that only the user may hold: made when missing; refused when it is a
// link, no directory, or someone else's.
UniqueFd own_directory(int at, const char* name, uid_t uid, std::string& reason) {
    // Creating first and checking afterwards treats a new directory and an old one alike: both
    // must pass the test of type and owner below.
    if (mkdirat(at, name, kPrivateDirectory) != 0 && errno != EEXIST) {
        reason = std::string(name) + ": " + std::strerror(errno);
        return {};
    }
    struct stat st {};
    // AT_SYMLINK_NOFOLLOW examines the name itself, so a link to a directory fails S_ISDIR.
    if (fstatat(at, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != uid) {
        reason = std::string(name) + " is not a directory of the user's own";
        return {};
    }
    // O_NOFOLLOW repeats the refusal of links, because the name could have been replaced by one
    // since the check. Later work uses the open descriptor and does not look the name up again.
    UniqueFd directory = open_directory(at, name, O_NOFOLLOW);
    if (!directory.valid()) reason = std::string(name) + ": " + std::strerror(errno);
    return directory;
}

// A trash directory chosen for the entry.
struct TrashPlace {
    UniqueFd directory;
    std::string path;  // absolute host path
    std::string top;   // the top directory info paths are relative to; "" for absolute ones
};

// The file system's own trash under its top directory: the administrator's sticky .Trash
// with a directory per user, else the user's .Trash-UID.
std::optional<TrashPlace> top_directory_trash(const std::string& top, uid_t uid,
                                              std::string& reason) {
    const UniqueFd top_fd = open_directory(AT_FDCWD, top.c_str());
    if (!top_fd.valid()) {
        reason = top + ": " + std::strerror(errno);
        return std::nullopt;
    }
    const std::string user = std::to_string(uid);
    struct stat st {};
    // The sticky bit is required because it keeps users from renaming or removing each other's
    // directories in the shared .Trash. A link, a plain file or a directory without the bit is
    // passed over, and the user's own directory is tried below.
    if (fstatat(top_fd.get(), ".Trash", &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
        (st.st_mode & S_ISVTX) != 0) {
        const UniqueFd shared = open_directory(top_fd.get(), ".Trash", O_NOFOLLOW);
        // A failure in the shared .Trash is not final, so its reason is dropped. The caller sees
        // only the reason from the second choice.
        std::string ignored;
        UniqueFd mine =
            shared.valid() ? own_directory(shared.get(), user.c_str(), uid, ignored) : UniqueFd();
        if (mine.valid())
            return TrashPlace{std::move(mine), host::join(top, ".Trash/" + user), top};
    }
    const std::string own = ".Trash-" + user;
    UniqueFd mine = own_directory(top_fd.get(), own.c_str(), uid, reason);
    if (!mine.valid()) return std::nullopt;
    return TrashPlace{std::move(mine), host::join(top, own), top};
}

// Chooses by device, because a rename cannot cross file systems: the home trash when it lies, or
// would lie, on the entry's device, else the trash at the top of the entry's own file system. On
// failure the result is empty and reason is filled in.
std::optional<TrashPlace> trash_for(const std::string& directory, dev_t device,
                                    const TrashSettings& settings, std::string& reason) {
    // This comes before any choice, so without a data home an entry on another file system is
    // turned down too.
    if (!settings.data_home) {
        reason = "no home directory";
        return std::nullopt;
    }
    const std::string home_trash = host::join(*settings.data_home, "Trash");
    // The device is compared before anything is made, so no home trash is created for an entry
    // that cannot go there.
    if (device_of_nearest(home_trash) == device) {
        if (!make_directories(home_trash)) {
            reason = home_trash + ": " + std::strerror(errno);
            return std::nullopt;
        }
        UniqueFd trash = open_directory(AT_FDCWD, home_trash.c_str());
        if (!trash.valid()) {
            reason = home_trash + ": " + std::strerror(errno);
            return std::nullopt;
        }
        // The empty top tells move_to_trash to record the absolute path.
        return TrashPlace{std::move(trash), home_trash, ""};
    }
    return top_directory_trash(top_directory(directory, device), settings.uid, reason);
}

// The name the entry takes in the Trash at the given attempt: the name itself, then with a
// number before its extension ("X.2.TXT", "README.2").
std::string candidate_name(std::string_view name, int attempt) {
    if (attempt == 1) return std::string(name);
    const std::size_t dot = name.rfind('.');
    // A leading dot starts a hidden name and not an extension, so the second attempt for
    // ".profile" is ".profile.2". Only the last dot counts: "a.tar.gz" becomes "a.tar.2.gz".
    const std::size_t stem = dot == std::string_view::npos || dot == 0 ? name.size() : dot;
    return std::string(name.substr(0, stem)) + "." + std::to_string(attempt) +
           std::string(name.substr(stem));
}

std::string local_time_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // The text has 19 characters and no time zone, so it fits the buffer. strftime returns the
    // length without the NUL.
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return std::string(text, length);
}

bool is_unreserved(unsigned char byte) {
    // The ranges are written out so that the result does not depend on the locale, as isalnum
    // would.
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') ||
           std::string_view("-_.!~*'()/").find(static_cast<char>(byte)) != std::string_view::npos;
}

}  // namespace

std::string trash_path_escaped(std::string_view path) {
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : path) {
        // The unsigned byte keeps the shift below within 0 to 15. A space (0x20) becomes %20, and
        // é in UTF-8 becomes %C3%A9.
        const auto byte = static_cast<unsigned char>(c);
        if (is_unreserved(byte)) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        }
    }
    return escaped;
}

TrashSettings trash_settings() {
    TrashSettings settings;
    settings.uid = getuid();
    const auto data_home = environment_variable("XDG_DATA_HOME");
    const auto home = environment_variable("HOME");
    // An empty or relative XDG_DATA_HOME is treated as unset and HOME is tried next. When neither
    // is absolute, data_home stays empty and trash_for gives up.
    if (data_home && data_home->starts_with('/')) {
        settings.data_home = *data_home;
    } else if (home && home->starts_with('/')) {
        settings.data_home = host::join(*home, ".local/share");
    }
    return settings;
}

// Works in a fixed order: find the entry, choose the trash by its device, open files/ and info/,
// then for each candidate name write the record and rename the entry. The caller keeps ownership
// of the directory descriptor.
TrashResult move_to_trash(int directory, std::string_view name, const TrashSettings& settings) {
    UniqueFd parent;
    std::string entry(name);
    if (directory == AT_FDCWD) {
        // With AT_FDCWD the name is a path, so its parent is opened and the rest works on the last
        // component alone. The local parent must live until the function returns, because
        // directory merely borrows its descriptor.
        parent = open_directory(AT_FDCWD, host::parent_of(entry).c_str(), O_PATH);
        if (!parent.valid()) return not_moved(TrashOutcome::missing, entry);
        directory = parent.get();
        entry = std::string(host::last_component(entry));
    }
    struct stat st {};
    // Links are not followed: a symbolic link is itself the entry to move, and the device is that
    // of the link.
    if (fstatat(directory, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return not_moved(TrashOutcome::missing, entry + ": " + std::strerror(errno));
    const std::optional<std::string> directory_host_path = directory_path(directory);
    if (!directory_host_path) return unavailable("the directory's path", errno);
    std::string reason;
    const std::optional<TrashPlace> place =
        trash_for(*directory_host_path, st.st_dev, settings, reason);
    if (!place) return not_moved(TrashOutcome::unavailable, reason);
    UniqueFd files = own_directory(place->directory.get(), "files", settings.uid, reason);
    // info/ is tried only after files/ has opened, so reason still holds the first failure.
    UniqueFd info = files.valid()
                        ? own_directory(place->directory.get(), "info", settings.uid, reason)
                        : UniqueFd();
    if (!info.valid()) return not_moved(TrashOutcome::unavailable, place->path + "/" + reason);

    const std::string path = host::join(*directory_host_path, entry);
    // A path in a top directory's trash is recorded relative to that directory. With top
    // "/mnt/usb" (8 characters), 9 are skipped and "/mnt/usb/a/X.TXT" gives "a/X.TXT". The root
    // already ends in its slash, so only 1 is skipped.
    const std::string recorded =
        place->top.empty() ? path : path.substr(place->top == "/" ? 1 : place->top.size() + 1);
    const std::string record = "[Trash Info]\nPath=" + trash_path_escaped(recorded) +
                               "\nDeletionDate=" + local_time_now() + "\n";
    for (int attempt = 1; attempt <= kNameAttempts; ++attempt) {
        const std::string trashed = candidate_name(entry, attempt);
        const std::string info_name = trashed + std::string(kInfoSuffix);
        // O_EXCL makes creating the record claim the name: of two processes trashing the same
        // name, one gets EEXIST and goes on to the next number.
        UniqueFd info_file(openat(info.get(), info_name.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                  kInfoFileMode));
        if (!info_file.valid()) {
            if (errno == EEXIST) continue;
            return unavailable(place->path + "/info", errno);
        }
        if (!host::write_all(info_file.get(), record) || !info_file.reset()) {
            // errno is saved first because unlinkat may overwrite it. The half-made record is
            // removed so that the name is free again.
            const int error = errno;
            unlinkat(info.get(), info_name.c_str(), 0);
            return unavailable(place->path + "/info", error);
        }
        // The name can be free in info/ and still be taken in files/, where an entry may lie
        // without a record. A plain rename would replace it; this one reports EEXIST and the next
        // number is tried.
        const int error = host::rename_without_replacing_at(directory, entry.c_str(), files.get(),
                                                            trashed.c_str());
        if (error == 0) {
            TrashResult result;
            result.outcome = TrashOutcome::moved;
            result.trash_directory = place->path;
            result.trashed_name = trashed;
            return result;
        }
        // The record of an entry that never arrived would make restorers offer a phantom.
        unlinkat(info.get(), info_name.c_str(), 0);
        if (error == EEXIST) continue;
        // The entry was there at the fstatat above but has gone since.
        if (error == ENOENT) return not_moved(TrashOutcome::missing, entry);
        return unavailable(place->path + "/files", error);
    }
    return not_moved(TrashOutcome::unavailable, "no free name in " + place->path);
}

// Checks what a delete would refuse, then leaves the move to move_to_trash, which looks the name
// up again in the same directory.
TrashResult trash_file(const Location& file, const TrashSettings& settings) {
    const auto at = file.at();
    if (!at) return not_moved(TrashOutcome::missing, file.host_path());
    struct stat st {};
    if (fstatat(at->directory, at->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return not_moved(TrashOutcome::missing, file.host_path());
    // The owner's write bit itself is tested, not the caller's access, so a read-only file is
    // refused for root as well. The test is limited to regular files; a symbolic link goes on to
    // be moved.
    if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0))
        return not_moved(TrashOutcome::refused, file.host_path() + ": not deleted");
    return move_to_trash(at->directory, at->name, settings);
}

}  // namespace tuvo::platform
