// /XC: the directory search names the file; it is opened by its place on the
// drive and replaces any command file being read.
#include "files/run_command_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "command/vocabulary/execution_context.h"
#include "command/vocabulary/messages.h"
#include "platform/attributes.h"
#include "platform/dir_search.h"
#include "platform/dos_file.h"
#include "platform/file_trust.h"
#include "platform/location.h"
#include "system/command_file.h"
#include "system/program_files.h"

namespace tuvo {
namespace {

// Puts a command file into the program state, where the main loop then finds its lines. The
// command handler builds a DOS pattern from the input specification, picks the lowest matching
// name, opens that file and only then replaces the current command file; a failure shows a message
// and leaves the state as it was. At start, the fixed name is tried in the program's places in
// turn until one opens and passes the ownership check.
constexpr std::string_view kStartupFile = "STD.TVC";
constexpr std::string_view kAnyExtension = "???";
constexpr std::string_view kCommandFileExtension = "TVC";
constexpr std::uint8_t kNotFiles = platform::attribute::kDirectory | platform::attribute::kVolume;

// The first file by name that a pattern matches in a directory.
std::optional<platform::Location> first_match(const ProgramState& state, char drive,
                                              std::string_view directory,
                                              const platform::DosPattern& pattern) {
    platform::Result<platform::DirectorySearch> search =
        platform::DirectorySearch::start(state.drives, drive, directory, pattern);
    if (!search) return std::nullopt;
    std::optional<platform::DosName> first;
    // The order of the search is not relied on: entries are read to the end and the lowest name
    // kept, so B.TVC found before A.TVC still gives A.TVC.
    while (std::optional<platform::DirEntry> entry = search->next()) {
        if ((entry->attributes & kNotFiles) != 0) continue;
        if (!first || entry->name.chars() < first->chars()) first = entry->name;
    }
    if (!first) return std::nullopt;
    platform::Result<platform::Location> place =
        platform::locate_in(state.drives, search->directory(), *first);
    if (!place) return std::nullopt;
    return std::move(place).value();
}

}  // namespace

void run_command_file(ProgramState& state, ExecutionContext& context) {
    const ParsedFilespec& input = context.input;
    const char drive = context.input_drive;
    std::string extension = input.extension_pattern;
    // Only the fully wild extension becomes TVC; one such as TXT stays, and name12 then ends in
    // .TXT.
    if (extension == kAnyExtension) extension = kCommandFileExtension;
    const std::string name12 = input.name_pattern + "." + extension;
    const std::optional<platform::DosPattern> pattern = platform::DosPattern::parse(name12);
    std::optional<platform::Location> place;
    if (pattern) place = first_match(state, drive, "", *pattern);
    // Covers both a name that does not parse as a pattern and a search that gave no place.
    if (!place) {
        show_message_line(state,
                          Message{MessageId::no_file_matching,
                                  full_file_specification(drive, context.input_path, name12)});
        return;
    }
    std::unique_ptr<CommandFile> file = open_command_file(*place);
    if (!file) {
        show_message_line(state,
                          Message{MessageId::file_in_use_or_not_found, place->name.normalized()});
        return;
    }
    // Assigned only after the open has succeeded, so either error above leaves a command file
    // already being read in place.
    state.command_file = std::move(file);
    state.loop.resume = LoopStep::read_next_line;
    context.quit = true;  // a further specification would only replace this file
}

void open_startup_command_file(ProgramState& state) {
    for (const platform::Location& place : program_file_places(state.drives, kStartupFile)) {
        platform::Result<platform::DosFile> opened = platform::DosFile::open_for_reading(place);
        if (!opened) continue;
        // The check looks at the opened file, the same one handed on below, instead of going back
        // to its path.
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
