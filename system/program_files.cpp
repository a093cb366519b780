// The locator over the platform's locations.
#include "system/program_files.h"

#include <algorithm>
#include <string>

#include "command/vocabulary/messages.h"
#include "platform/attributes.h"
#include "platform/dos_file.h"
#include "platform/environment.h"

namespace tuvo {
namespace {

// A found entry that is a file (not a directory of that name).
bool is_file(const platform::Location& place) {
    // An entry counts only once it is known to exist and is not marked outside_drive; attributes
    // are read after that, and a failed read also answers false, so an unreadable entry is passed
    // over rather than reported.
    if (!place.exists() || place.outside_drive) return false;
    platform::Result<std::uint8_t> attributes = platform::read_attributes(place);
    return attributes && (*attributes & platform::attribute::kDirectory) == 0;
}

// The user's own configuration directory: $XDG_CONFIG_HOME/tuvo, by default
// ~/.config/tuvo; none when neither variable gives an absolute path.
std::optional<std::string> user_config_directory() {
    const std::optional<std::string> config_home =
        platform::environment_variable("XDG_CONFIG_HOME");
    // An unset, empty or relative value falls through to HOME instead of ending the search: with
    // XDG_CONFIG_HOME as "conf" and HOME as "/home/u" the result is "/home/u/.config/tuvo".
    if (config_home && !config_home->empty() && config_home->front() == '/')
        return *config_home + "/tuvo";
    const std::optional<std::string> home = platform::environment_variable("HOME");
    if (home && !home->empty() && home->front() == '/') return *home + "/.config/tuvo";
    return std::nullopt;
}

}  // namespace

// The order of the add calls is the search priority, because locate_program_file returns the front
// of this list. Moving a call changes which copy of a file wins.
std::vector<platform::Location> program_file_places(const platform::Drives& drives,
                                                    std::string_view name) {
    std::vector<platform::Location> places;
    const std::optional<platform::DosName> dos_name = platform::DosName::parse(name);
    // A name that does not parse as a DOS name gives an empty list, the same answer as a file
    // found nowhere.
    if (!dos_name) return places;
    const auto add = [&](platform::Result<platform::Location> place) {
        if (!place || !is_file(*place)) return;
        // A directory can be reached twice, for instance when the executable's own directory is
        // also listed in PATH. The host path tells such repeats apart, and the earlier,
        // higher-priority position is kept.
        const std::string path = place->host_path();
        const bool seen = std::any_of(places.begin(), places.end(),
                                      [&](const auto& known) { return known.host_path() == path; });
        if (!seen) places.push_back(std::move(place).value());
    };
    const char drive = drives.current_drive();
    add(platform::locate(drives, drive, dos_name->plain()));
    if (const std::optional<std::string> config = user_config_directory()) {
        add(platform::locate_in_host_directory(drives, *config, *dos_name));
    }
    if (const std::optional<std::string> path = platform::environment_variable("PATH")) {
        for (const std::string& directory : platform::path_directories(*path)) {
            add(platform::locate_in_host_directory(drives, directory, *dos_name));
        }
    }
    if (const std::optional<std::string> own = platform::executable_directory()) {
        add(platform::locate_in_host_directory(drives, *own, *dos_name));
    }
    return places;
}

std::optional<platform::Location> locate_program_file(const platform::Drives& drives,
                                                      std::string_view name) {
    std::vector<platform::Location> places = program_file_places(drives, name);
    if (places.empty()) return std::nullopt;
    // The test for an empty list must come first, since front() on an empty vector is undefined.
    // The vector is local, so its first element can be moved out.
    return std::move(places.front());
}

}  // namespace tuvo
