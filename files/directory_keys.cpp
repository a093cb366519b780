// The pickers are opened from the directory whose subdirectories they list;
// the name they return is relative to it.
#include "files/directory_keys.h"

#include <array>
#include <string>

#include "system/drive_services.h"

namespace tuvo {
namespace {

// The last component of a directory path ("" for the root).
std::string last_component(std::string_view path) {
    return std::string(path.substr(path.find_last_of('\\') + 1));
}

}  // namespace

std::span<const DirectoryKey> directory_keys() {
    static constexpr std::array<DirectoryKey, 3> kKeys{{
        {Key::ext(scan::kHome), "\\/CD"},
        {Key::ext(scan::kPgUp), "../CD"},
        {Key::ext(scan::kUp), "/CD"},
    }};
    return kKeys;
}

PickedSubdirectory pick_subdirectory_here(ProgramState& state) {
    const std::string directory = state.drives.current_directory(state.drives.current_drive());
    return pick_subdirectory(state, last_component(directory));
}

std::optional<PickedSubdirectory> pick_subdirectory_beside(ProgramState& state) {
    const char drive = state.drives.current_drive();
    const std::string directory = state.drives.current_directory(drive);
    if (directory == "\\" || state.drives.change_directory(drive, "..") != platform::DosStatus::ok)
        return std::nullopt;
    const PickedSubdirectory choice = pick_subdirectory(state, last_component(directory));
    (void)state.drives.change_directory(drive, directory);
    return choice;
}

}  // namespace tuvo
