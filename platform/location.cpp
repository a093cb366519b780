// Locating DOS paths: the directory through the drive table, the last name by DOS name.
#include "platform/location.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/directory_names.h"
#include "platform/host_io.h"
#include "platform/text.h"

namespace tuvo::platform {
namespace {

// Whether the entry is a link leading outside the drive it lies on; is_link, when
// known, spares looking at the entry again.
bool leads_outside(const Drives& drives, char drive, const std::string& host_path,
                   std::optional<bool> is_link) {
    std::string root = drives.host_root(drive);
    // Nothing can lie outside "/", so the link need not be resolved; a drive without a root gives
    // false as well.
    if (root == "/" || root.empty()) return false;
    if (!is_link) {
        struct stat st {};
        is_link = lstat(host_path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }
    if (!*is_link) return false;
    auto target = host::canonical(host_path);
    if (!target) return false;  // a dangling link leads nowhere to follow
    // The root is resolved too, since the target already is: with a root /data that links to
    // /mnt/d, the target /mnt/d/X counts as inside only when compared with /mnt/d.
    return !host::is_within(*target, host::canonical(root).value_or(root));
}

// The location of a name in a directory, its entry not yet found.
Location named_in(const DosDirectory& directory, const DosName& name) {
    // host_name stays empty, so exists() is false until the caller fills it in.
    Location location;
    location.drive = directory.drive;
    location.dos_directory = directory.dos_path;
    location.host_directory = directory.host_path;
    location.name = name;
    return location;
}

}  // namespace

std::string Location::host_path() const {
    return exists() ? host::join(host_directory, host_name) : std::string{};
}

std::optional<EntryAt> Location::at(std::string_view other_host_name) const {
    const std::string_view entry = other_host_name.empty() ? host_name : other_host_name;
    if (entry.empty()) return std::nullopt;
    // The joined path is absolute, so the working directory behind AT_FDCWD plays no part.
    if (directory_handle == nullptr) return EntryAt{AT_FDCWD, host::join(host_directory, entry)};
    // An invalid handle ends in nothing instead of falling back to the path, which could lead out
    // of the drive.
    if (!directory_handle->valid()) return std::nullopt;
    return EntryAt{directory_handle->fd(), std::string(entry)};
}

std::string Location::dos_path() const {
    // The root's own backslash is dropped so that it is not doubled: "\" with X.TXT gives
    // "\X.TXT", and "\DOS" gives "\DOS\X.TXT".
    std::string path = dos_directory == "\\" ? std::string{} : dos_directory;
    path += '\\';
    path += name.plain();
    return path;
}

Result<Location> locate(const Drives& drives, char drive, std::string_view dos_path) {
    // A drive letter in the path overrides the drive passed in: "D:X.TXT" becomes drive D and
    // "X.TXT".
    if (dos_path.size() >= 2 && dos_path[1] == ':' && is_letter(dos_path[0])) {
        drive = dos_path[0];
        dos_path.remove_prefix(2);
    }
    std::size_t backslash = dos_path.find_last_of('\\');
    std::string_view last =
        backslash == std::string_view::npos ? dos_path : dos_path.substr(backslash + 1);
    if (last.empty() || last == "." || last == "..") {
        // The path names a directory itself: locate it as an entry of its parent.
        auto directory = drives.resolve_directory(drive, dos_path);
        if (!directory) return directory.status();
        // A root is no entry of any parent directory, so it cannot be given as a Location.
        if (directory->is_root()) return DosStatus::path_not_found;
        std::size_t split = directory->dos_path.find_last_of('\\');
        auto name = DosName::parse(std::string_view(directory->dos_path).substr(split + 1));
        if (!name) return DosStatus::path_not_found;
        Location location;
        location.drive = directory->drive;
        // "\DOS\SUB" splits at 4 into "\DOS" and "SUB"; "\DOS" splits at 0, where the part before
        // would be empty, so the root is written as "\".
        location.dos_directory = split == 0 ? "\\" : directory->dos_path.substr(0, split);
        location.host_directory = host::parent_of(directory->host_path);
        location.name = *name;
        // The resolved host path already ends in the entry's real name, so no search by DOS name
        // is needed.
        location.host_name = std::string(host::last_component(directory->host_path));
        location.directory_handle = std::make_shared<const DriveDirectory>(
            DriveDirectory::open(drives.host_root(location.drive), location.host_directory));
        return location;
    }
    auto name = DosName::parse(last);
    if (!name) return DosStatus::path_not_found;
    // The part before the name keeps its backslash: "\X.TXT" leaves "\" and "X.TXT" leaves "",
    // which keeps the root and the current directory apart.
    auto directory =
        drives.resolve_directory(drive, dos_path.substr(0, dos_path.size() - last.size()));
    if (!directory) return directory.status();
    return locate_in(drives, *directory, *name);
}

Result<Location> locate_in(const Drives& drives, const DosDirectory& directory,
                           const DosName& name) {
    std::optional<bool> is_link;
    auto host_name = find_host_name(directory.host_path, name, &is_link);
    // A failed search is passed on as an error, while a search that found no entry goes on and
    // yields a Location that does not exist.
    if (!host_name) return host_name.status();
    Location location = named_in(directory, name);
    // Held even when no entry has the name, so that at() can still place a new name in this
    // directory.
    location.directory_handle = hold_directory(drives, directory);
    if (host_name->has_value()) {
        // Must be set before leads_outside is called, because host_path() is empty without it.
        location.host_name = **host_name;
        location.outside_drive =
            leads_outside(drives, directory.drive, location.host_path(), is_link);
    }
    return location;
}

std::optional<Location> locate_spelled(const Drives& drives, const DosDirectory& directory,
                                       const DosName& name) {
    // These names need the full search of locate_in. Nothing returned here means only that the
    // short way has no answer, not that the entry is missing.
    if (name.is_dot_entry() || name.chars().find('~') != std::string_view::npos)
        return std::nullopt;
    bool is_link = false;
    auto host_name = find_spelled_host_name(directory.host_path, name, is_link);
    if (!host_name) return std::nullopt;
    // directory_handle is left null, and at() would then work by path; the caller has to set it
    // before acting on the entry.
    Location location = named_in(directory, name);
    location.host_name = std::move(*host_name);
    location.outside_drive = leads_outside(drives, directory.drive, location.host_path(), is_link);
    return location;
}

Location listed_location(const DosDirectory& directory, const DosName& name,
                         const ListedName& listed, std::shared_ptr<const DriveDirectory> handle) {
    Location location = named_in(directory, name);
    // The listing's findings are taken over without touching the disk, so they are as old as the
    // listing.
    location.host_name = listed.host_name;
    location.outside_drive = listed.outside_drive;
    location.listed_regular = listed.regular;
    location.directory_handle = std::move(handle);
    return location;
}

std::shared_ptr<const DriveDirectory> hold_directory(const Drives& drives,
                                                     const DosDirectory& directory) {
    // The handle is wrapped even when it is invalid, because at() tells the two apart: null means
    // use the path, invalid means reach nothing.
    return std::make_shared<const DriveDirectory>(DriveDirectory::open(drives, directory));
}

Result<Location> locate_in_host_directory(const Drives& drives, const std::string& host_directory,
                                          const DosName& name) {
    if (auto place = drives.place_of_host_path(host_directory)) {
        // A directory that lies on a drive gets the drive's treatment, with the link check and the
        // held directory.
        return locate_in(drives, *place, name);
    }
    auto host_name = find_host_name(host_directory, name);
    if (!host_name) return host_name.status();
    // On no drive: drive stays 0, dos_directory empty and the handle null, so at() goes by the
    // host path.
    Location location;
    location.host_directory = host_directory;
    location.name = name;
    if (host_name->has_value()) location.host_name = **host_name;
    return location;
}

}  // namespace tuvo::platform
