// The directory views of a pass, read once, and the locations found in them.
#include "files/pass_directories.h"

#include <algorithm>

#include "platform/dos_names.h"
#include "platform/drive_directory.h"

namespace tuvo {

PassDirectories::Lookup* PassDirectories::lookup_of(char drive, std::string_view directory) {
    for (Lookup& lookup : lookups_) {
        if (lookup.drive == drive && lookup.directory == directory) return &lookup;
    }
    if (lookups_.size() == kDirectories) return nullptr;
    const auto resolved = state_.drives.resolve_directory(drive, directory);
    if (!resolved) return nullptr;
    lookups_.push_back(Lookup{drive, std::string(directory), *resolved, std::nullopt, nullptr});
    if (carried_ != nullptr) {
        const auto same = std::find_if(carried_->begin(), carried_->end(), [&](const auto& view) {
            const platform::DosDirectory& seen = view.directory();
            return seen.drive == resolved->drive && seen.dos_path == resolved->dos_path &&
                   seen.host_path == resolved->host_path;
        });
        if (same != carried_->end()) {
            lookups_.back().names.emplace(std::move(*same));
            carried_->erase(same);
        }
    }
    return &lookups_.back();
}

PassDirectories::~PassDirectories() {
    if (carried_ == nullptr) return;
    for (Lookup& lookup : lookups_) {
        if (lookup.names) carried_->push_back(std::move(*lookup.names));
    }
    // The newest views are kept: the next pass most likely writes where this one did.
    if (carried_->size() > kDirectories) {
        carried_->erase(carried_->begin(),
                        carried_->end() - static_cast<std::ptrdiff_t>(kDirectories));
    }
}

platform::Result<platform::Location> PassDirectories::locate(char drive, std::string_view directory,
                                                             std::string_view name14) {
    const auto name = platform::DosName::from_normalized(name14.substr(2));
    if (!name) return platform::DosStatus::path_not_found;
    Lookup* lookup = lookup_of(drive, directory);
    if (lookup == nullptr) {
        const auto resolved = state_.drives.resolve_directory(drive, directory);
        if (!resolved) return resolved.status();
        return platform::locate_in(state_.drives, *resolved, *name);
    }
    platform::Result<platform::Location> found = locate_in_view(*lookup, *name);
    if (found) found->directory_handle = held(*lookup);
    return found;
}

platform::Result<platform::Location> PassDirectories::locate_in_view(
    Lookup& lookup, const platform::DosName& name) {
    if (lookup.names) return lookup.names->locate(name);
    if (auto found = platform::locate_spelled(state_.drives, lookup.resolved, name)) {
        return std::move(*found);
    }
    auto names = platform::DirectoryLookup::read(state_.drives, lookup.resolved);
    if (!names) return platform::locate_in(state_.drives, lookup.resolved, name);
    lookup.names.emplace(std::move(*names));
    return lookup.names->locate(name);
}

std::shared_ptr<const platform::DriveDirectory> PassDirectories::held(Lookup& lookup) {
    if (!lookup.handle) lookup.handle = platform::hold_directory(state_.drives, lookup.resolved);
    return lookup.handle;
}

platform::Result<platform::Location> PassDirectories::locate_listed(const CurrentFile& file) {
    const std::string name14 = file.normalized();
    const auto name = platform::DosName::from_normalized(std::string_view(name14).substr(2));
    Lookup* lookup = lookup_of(file.drive, file.directory);
    if (!name || lookup == nullptr || file.listed.host_name.empty())
        return locate(file.drive, file.directory, name14);
    return platform::listed_location(lookup->resolved, *name, file.listed, held(*lookup));
}

const std::string& PassDirectories::drive_list() {
    if (!drive_list_) drive_list_ = state_.drives.drive_list();
    return *drive_list_;
}

void PassDirectories::added(const platform::Location& entry) {
    for (Lookup& lookup : lookups_) {
        if (lookup.names && lookup.resolved.host_path == entry.host_directory) {
            lookup.names->added(entry);
        }
    }
}

}  // namespace tuvo
