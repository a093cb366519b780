// The lookup table of one directory: every entry by the DOS name it is seen
// under; the names of clashing groups are left to locate_in, and so is every
// entry that has changed since the directory was read.
#include "platform/directory_lookup.h"

#include <sys/stat.h>

#include "platform/host_io.h"

namespace tuvo::platform {
namespace {

// Whether an entry that is a link leads outside the drive it lies on.
bool leads_outside(const Drives& drives, char drive, const std::string& host_path) {
    const std::string root = drives.host_root(drive);
    if (root == "/" || root.empty()) return false;
    const auto target = host::canonical(host_path);
    if (!target) return false;
    return !host::is_within(*target, host::canonical(root).value_or(root));
}

}  // namespace

Result<DirectoryLookup> DirectoryLookup::read(const Drives& drives, const DosDirectory& directory) {
    auto names = DirectoryNames::read(directory.host_path);
    if (!names) return names.status();
    DirectoryLookup lookup;
    lookup.directory_ = directory;
    lookup.drives_ = &drives;
    lookup.host_names_.reserve(names->size());
    for (std::size_t i = 0; i < names->size(); ++i) {
        const DirectoryNames::Entry entry = names->entry(i);
        lookup.host_names_.emplace(std::string(entry.dos_name.chars()),
                                   std::string(entry.host_name));
        const auto direct = direct_dos_name(entry.host_name);
        if (direct && !(*direct == entry.dos_name)) {
            lookup.clashing_.emplace(direct->chars());
        }
    }
    return lookup;
}

Result<Location> DirectoryLookup::locate(const DosName& name) const {
    const std::string key(name.chars());
    if (clashing_.contains(key)) return locate_in(*drives_, directory_, name);
    Location location;
    location.drive = directory_.drive;
    location.dos_directory = directory_.dos_path;
    location.host_directory = directory_.host_path;
    location.name = name;
    const auto found = host_names_.find(key);
    if (found == host_names_.end() || name.is_dot_entry()) return location;
    location.host_name = found->second;
    struct stat st {};
    if (lstat(location.host_path().c_str(), &st) != 0) return locate_in(*drives_, directory_, name);
    location.outside_drive =
        S_ISLNK(st.st_mode) && leads_outside(*drives_, directory_.drive, location.host_path());
    return location;
}

void DirectoryLookup::added(const Location& entry) {
    if (entry.exists()) host_names_[std::string(entry.name.chars())] = entry.host_name;
}

}  // namespace tuvo::platform
