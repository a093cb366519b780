// The census of a directory: its 8.3 view read from one open descriptor, a
// stat by name relative to it for each entry that needs one (files for their
// size, links and entries of unknown kind for what they are), and nothing more.
// The count of the directories below one reads directories and nothing else.
#include "platform/directory_census.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>
#include <vector>

#include "platform/directory_names.h"
#include "platform/host_io.h"

namespace tuvo::platform {
namespace {

constexpr std::size_t kDotEntries = 2;  // "." and ".." of every directory but a root

// Whether a link leads outside the drive; such a link is seen as a system file of no size.
bool leads_outside(const std::string& link_path, const std::string& real_root) {
    if (real_root == "/") return false;
    const auto target = host::canonical(link_path);
    return target && !host::is_within(*target, real_root);
}

class Census {
  public:
    Census(int fd, const DosDirectory& directory, std::string real_root)
        : fd_(fd), directory_(directory), real_root_(std::move(real_root)) {}

    void count(const DirectoryNames::Entry& entry, DirectoryCensus& census) const {
        const std::string host_name(entry.host_name);
        struct stat st {};
        switch (entry.kind) {
            case EntryKind::directory:
                ++census.entries;
                census.subdirectories.push_back(
                    {entry.dos_name, host::join(directory_.host_path, host_name)});
                return;
            case EntryKind::special:
                ++census.entries;
                return;
            case EntryKind::file:
                // Gone since the directory was read: a search would not return it either.
                if (fstatat(fd_, host_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
                ++census.entries;
                if (S_ISREG(st.st_mode)) census.bytes += static_cast<std::uint64_t>(st.st_size);
                return;
            case EntryKind::symlink:
            case EntryKind::unknown:
                count_by_stat(entry, host_name, census);
                return;
        }
    }

  private:
    void count_by_stat(const DirectoryNames::Entry& entry, const std::string& host_name,
                       DirectoryCensus& census) const {
        struct stat st {};
        if (fstatat(fd_, host_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
        ++census.entries;
        if (!S_ISLNK(st.st_mode)) {
            if (S_ISDIR(st.st_mode)) {
                census.subdirectories.push_back(
                    {entry.dos_name, host::join(directory_.host_path, host_name)});
            } else if (S_ISREG(st.st_mode)) {
                census.bytes += static_cast<std::uint64_t>(st.st_size);
            }
            return;
        }
        // A link: a directory behind it is an entry and no more; a file adds its size.
        if (leads_outside(host::join(directory_.host_path, host_name), real_root_)) return;
        if (fstatat(fd_, host_name.c_str(), &st, 0) == 0 && S_ISREG(st.st_mode))
            census.bytes += static_cast<std::uint64_t>(st.st_size);
    }

    int fd_;
    const DosDirectory& directory_;
    std::string real_root_;
};

}  // namespace

Result<DirectoryCensus> take_census(const Drives& drives, const DosDirectory& directory,
                                    CensusStart start) {
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    if (start == CensusStart::never_a_link) flags |= O_NOFOLLOW;
    host::UniqueFd fd(open(directory.host_path.c_str(), flags));
    if (!fd.valid()) {
        const DosStatus status = status_from_last_error();
        return status == DosStatus::access_denied ? status : DosStatus::path_not_found;
    }
    auto names = DirectoryNames::read(fd.get());
    if (!names) return DosStatus::access_denied;

    DirectoryCensus census;
    if (directory.is_root()) {
        if (drives.volume_label(directory.drive)) ++census.entries;
    } else {
        census.entries += kDotEntries;
    }
    const std::string root = drives.host_root(directory.drive);
    const Census counter(fd.get(), directory, host::canonical(root).value_or(root));
    for (std::size_t i = 0; i < names->size(); ++i)
        counter.count(names->entry(i), census);
    return census;
}

std::size_t count_directories_below(const std::string& host_directory) {
    std::size_t count = 0;
    std::vector<std::string> pending = {host_directory};
    while (!pending.empty()) {
        const std::string path = std::move(pending.back());
        pending.pop_back();
        const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        DIR* dir = fdopendir(fd);
        if (dir == nullptr) {
            close(fd);
            continue;
        }
        while (const dirent* entry = readdir(dir)) {
            const std::string_view name(entry->d_name);
            if (name == "." || name == "..") continue;
            bool directory = entry->d_type == DT_DIR;
            if (entry->d_type == DT_UNKNOWN) {
                struct stat st {};
                directory = fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                            S_ISDIR(st.st_mode);
            }
            if (!directory) continue;
            ++count;
            pending.push_back(host::join(path, std::string(name)));
        }
        closedir(dir);
    }
    return count;
}

}  // namespace tuvo::platform
