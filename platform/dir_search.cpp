// The directory search over the 8.3 view of a host directory.
#include "platform/dir_search.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/attributes.h"
#include "platform/drive_directory.h"
#include "platform/stored_attributes.h"

namespace tuvo::platform {
namespace {

Timestamp modification_time(const struct stat& st) {
    return {static_cast<std::int64_t>(st.st_mtim.tv_sec),
            static_cast<std::uint32_t>(st.st_mtim.tv_nsec)};
}

// "." or ".." (or the label) as found, from the stat of the directory it stands for.
DirEntry virtual_entry(DosName name, std::string host_name, std::uint8_t attributes,
                       const std::string& host_path) {
    // Size stays 0 and regular stays false, as these entries stand for a directory or a label,
    // never for a file's contents.
    DirEntry entry;
    entry.name = name;
    entry.host_name = std::move(host_name);
    entry.attributes = attributes;
    struct stat st {};
    // A failed stat does not drop the entry: it is still returned, only with the default times.
    if (stat(host_path.c_str(), &st) == 0) {
        entry.modified = modification_time(st);
        entry.local = to_local_time(entry.modified);
    }
    return entry;
}

}  // namespace

DirectorySearch::DirectorySearch(DosDirectory directory, DirectoryNames names, DosPattern pattern,
                                 host::UniqueFd directory_fd, std::string real_root)
    : directory_(std::move(directory)),
      names_(std::move(names)),
      pattern_(pattern),
      directory_fd_(std::move(directory_fd)),
      real_root_(std::move(real_root)) {}

// Resolves and opens the directory, reads all its names at once, then prepares the entries that go
// ahead of them. The pattern is tested here only against those leading entries; names from the
// directory are tested one by one as next() or next_file_name() reaches them.
Result<DirectorySearch> DirectorySearch::start(const Drives& drives, char drive,
                                               std::string_view dos_directory,
                                               const DosPattern& pattern, EntryDetail detail) {
    auto directory = drives.resolve_directory(drive, dos_directory);
    if (!directory) return directory.status();
    // The search keeps this descriptor, so the later stat calls by name stay relative to the
    // directory opened here, even if its path is renamed meanwhile.
    host::UniqueFd fd = DriveDirectory::open(drives, *directory, DirectoryUse::read).release();
    if (!fd.valid()) {
        // A directory swapped for a link that leads out of the drive is no directory of it.
        const int error = errno;
        if (error == EXDEV || error == ELOOP || error == ENOTDIR) return DosStatus::path_not_found;
        return status_from_errno(error);
    }
    auto names = DirectoryNames::read(fd.get());
    if (!names) return names.status();
    std::string root = drives.host_root(directory->drive);
    // The directory is copied, not moved, because it is still needed below. The root is stored
    // resolved, since entry_at compares it with resolved link targets; if it cannot be resolved,
    // the path as given is used.
    DirectorySearch search(*directory, std::move(*names), pattern, std::move(fd),
                           host::canonical(root).value_or(root));
    search.detail_ = detail;
    if (directory->is_root()) {
        if (auto label = drives.volume_label(directory->drive)) {
            DosName name = DosName::from_label(*label);
            if (pattern.matches(name)) {
                search.leading_.push_back(
                    virtual_entry(name, "", attribute::kVolume, directory->host_path));
            }
        }
    } else {
        std::uint8_t attributes = attribute::kDirectory;
        if (pattern.matches(DosName::dot())) {
            search.leading_.push_back(
                virtual_entry(DosName::dot(), ".", attributes, directory->host_path));
        }
        if (pattern.matches(DosName::dot_dot())) {
            search.leading_.push_back(virtual_entry(DosName::dot_dot(), "..", attributes,
                                                    host::parent_of(directory->host_path)));
        }
    }
    return search;
}

std::optional<DirEntry> DirectorySearch::next() {
    // The leading entries were matched in start(), so they are returned without another test.
    if (leading_index_ < leading_.size()) return leading_[leading_index_++];
    while (index_ < names_.size()) {
        // The index moves on before any test, so an entry that is skipped or gone is not tried
        // again. next_file_name() advances the same index: mixing the two calls continues one
        // search rather than running two.
        std::size_t index = index_++;
        if (!pattern_.matches(names_.entry(index).dos_name)) continue;
        if (auto entry = entry_at(index)) return entry;
    }
    return std::nullopt;
}

std::optional<DosName> DirectorySearch::next_file_name() {
    // This also holds for a later next(), which then goes straight to the names.
    leading_index_ = leading_.size();  // the label, "." and ".." are no files
    while (index_ < names_.size()) {
        const std::size_t index = index_++;
        const DirectoryNames::Entry found = names_.entry(index);
        if (!pattern_.matches(found.dos_name)) continue;
        switch (found.kind) {
            case EntryKind::file:
            case EntryKind::special:
                // Returned on the word of the directory listing alone, so a file deleted since the
                // listing was read is still named.
                return found.dos_name;
            case EntryKind::directory:
                continue;
            case EntryKind::symlink:
            case EntryKind::unknown:
                // A link or unknown kind has to be resolved first; one that has vanished gives no
                // entry and is passed over.
                if (auto entry = entry_at(index);
                    entry && !(entry->attributes & attribute::kDirectory))
                    return entry->name;
                continue;
        }
    }
    return std::nullopt;
}

// Builds the entry for one name, or gives nothing when the name can no longer be looked up. The
// index must be below names_.size(), which both callers check.
std::optional<DirEntry> DirectorySearch::entry_at(std::size_t index) const {
    DirectoryNames::Entry found = names_.entry(index);
    std::string host_name(found.host_name);
    struct stat st {};
    // Only regular files take this shortcut; other kinds go on to a stat even with kinds_only. The
    // file's existence is not checked here.
    if (detail_ == EntryDetail::kinds_only && found.kind == EntryKind::file) {
        // What the directory tells: a regular file, not a link.
        st.st_mode = S_IFREG | S_IWUSR;
        DirEntry entry;
        entry.name = found.dos_name;
        entry.attributes = stored::attributes_of(st, host::XattrTarget{}, host_name, false);
        entry.host_name = std::move(host_name);
        entry.regular = true;
        return entry;
    }
    bool outside = false;
    if (found.kind == EntryKind::symlink || found.kind == EntryKind::unknown) {
        if (fstatat(directory_fd_.get(), host_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            return std::nullopt;  // gone since the directory was read
        }
        // With "/" as root no target can lie outside, so the path resolution is spared. A dangling
        // link has no resolved target and therefore does not count as outside.
        if (S_ISLNK(st.st_mode) && real_root_ != "/") {
            auto target = host::canonical(host::join(directory_.host_path, host_name));
            outside = target && !host::is_within(*target, real_root_);
        }
    }
    // For an outside link st keeps the link's own data from above, and the target is not examined.
    // Otherwise the target is tried first, then the link itself: a dangling link fails the first
    // call, passes the second and is still found, with size 0 and regular false.
    if (!outside && fstatat(directory_fd_.get(), host_name.c_str(), &st, 0) != 0 &&
        fstatat(directory_fd_.get(), host_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::nullopt;
    }
    DirEntry entry;
    entry.name = found.dos_name;
    std::string path = host::join(directory_.host_path, host_name);
    const host::XattrTarget stored_at =
        detail_ == EntryDetail::full
            ? host::XattrTarget{-1, path.c_str(), directory_fd_.get(), host_name.c_str()}
            : host::XattrTarget{};
    // This must come before host_name is moved into the entry below, as both the target and the
    // call use it.
    entry.attributes = stored::attributes_of(st, stored_at, host_name, outside);
    // A 1500-byte file reached through a link inside the drive gives 1500; a directory whose
    // st_size is 4096 gives 0, and so does a link leading outside.
    entry.size = S_ISREG(st.st_mode) && !outside ? static_cast<std::uint64_t>(st.st_size) : 0;
    // The target's time for a link that was followed, the link's own for one that leads outside or
    // dangles.
    entry.modified = modification_time(st);
    entry.local = to_local_time(entry.modified);
    entry.host_name = std::move(host_name);
    entry.outside_drive = outside;
    entry.regular = S_ISREG(st.st_mode) && !outside;
    return entry;
}

}  // namespace tuvo::platform
