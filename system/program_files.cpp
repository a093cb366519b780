// The locator over the platform's locations, and the start-up command file.
#include "system/program_files.h"

#include <algorithm>
#include <string>

#include "command/vocabulary/messages.h"
#include "files/command_file.h"
#include "platform/attributes.h"
#include "platform/dos_file.h"
#include "platform/environment.h"
#include "platform/file_trust.h"

namespace tuvo {
namespace {

constexpr std::string_view kStartupFile = "STD.TVC";

// A found entry that is a file (not a directory of that name).
bool is_file(const platform::Location& place) {
    if (!place.exists() || place.outside_drive) return false;
    platform::Result<std::uint8_t> attributes = platform::read_attributes(place);
    return attributes && (*attributes & platform::attribute::kDirectory) == 0;
}

// The user's own configuration directory: $XDG_CONFIG_HOME/tuvo, by default
// ~/.config/tuvo; none when neither variable gives an absolute path.
std::optional<std::string> user_config_directory() {
    const std::optional<std::string> config_home =
        platform::environment_variable("XDG_CONFIG_HOME");
    if (config_home && !config_home->empty() && config_home->front() == '/')
        return *config_home + "/tuvo";
    const std::optional<std::string> home = platform::environment_variable("HOME");
    if (home && !home->empty() && home->front() == '/') return *home + "/.config/tuvo";
    return std::nullopt;
}

}  // namespace

std::vector<platform::Location> program_file_places(const platform::Drives& drives,
                                                    std::string_view name) {
    std::vector<platform::Location> places;
    const std::optional<platform::DosName> dos_name = platform::DosName::parse(name);
    if (!dos_name) return places;
    const auto add = [&](platform::Result<platform::Location> place) {
        if (!place || !is_file(*place)) return;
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
    return std::move(places.front());
}

void open_startup_command_file(ProgramState& state) {
    for (const platform::Location& place : program_file_places(state.drives, kStartupFile)) {
        platform::Result<platform::DosFile> opened = platform::DosFile::open_for_reading(place);
        if (!opened) continue;
        if (const std::optional<std::string> why = platform::why_not_users_own(*opened)) {
            // Said, so that a user knows why the settings did not come back.
            show_line(state.screen, std::string(kStartupFile) + " not run: it " + *why);
            continue;
        }
        state.command_file = command_file_over(std::move(opened).value(), place.host_path());
        return;
    }
}

}  // namespace tuvo
