// The editor's name prompt: the name typed for the current slot, looked up as a
// file specification whose first match is opened; for file 1 a name that
// matches nothing may be created.
#include "tools/editor/editor_session.h"

#include <string>

#include "command/vocabulary/messages.h"
#include "platform/attributes.h"
#include "platform/dir_search.h"
#include "platform/text.h"
#include "system/drive_services.h"

namespace tuvo {
namespace {

using Step = EditorSession::Step;

constexpr std::size_t kNameCapacity = 14;

}  // namespace

Step EditorSession::ask_name() {
    // Started for one file of the file list, the editor ends with that file.
    if (from_list_ && current_ == kFirstSlot) return Step::leave;
    view_.show_help_hint(false);
    for (;;) {
        view_.start_name_entry(current_);
        const FieldResult entry = field_entry(screen_, keyboard_, kNameCapacity, esc_trap());
        screen_.set_reverse(false);
        if (entry.end == FieldResult::End::trapped) {
            if (current_ == kFirstSlot) return Step::leave;
            return forget_second_file();
        }
        const std::string typed = upper_cased(trim_right(entry.text));
        if (typed.empty()) continue;
        FilespecContext files;
        files.drive_list = state_.drives.drive_list();
        files.current_drive = state_.drives.current_drive();
        const Result<ParsedFilespec> parsed = parse_filespec(typed, false, false, files);
        if (!parsed.ok()) {
            view_.show_message(message_line(parsed.error()));
            continue;
        }
        if (const std::optional<Step> step = open_specification(parsed.value(), typed))
            return *step;
    }
}

std::optional<Step> EditorSession::open_specification(const ParsedFilespec& spec,
                                                      const std::string& typed) {
    const char drive = spec.drive_letter();
    const std::string directory = spec.path == "." ? "" : spec.path;
    const std::string pattern11 = spec.name_pattern + spec.extension_pattern;
    const std::optional<platform::DosPattern> pattern = platform::DosPattern::parse(pattern11);
    auto search =
        pattern ? platform::DirectorySearch::start(state_.drives, drive, directory, *pattern)
                : platform::Result<platform::DirectorySearch>(platform::DosStatus::path_not_found);
    if (search) {
        if (const std::optional<platform::DirEntry> entry = search->next()) {
            constexpr std::uint8_t kNotAFile =
                platform::attribute::kDirectory | platform::attribute::kVolume;
            if ((entry->attributes & kNotAFile) != 0) {
                view_.show_message(message_line(Message{MessageId::cannot_process_directory, ""}));
                return std::nullopt;
            }
            const auto location =
                platform::locate_in(state_.drives, search->directory(), entry->name);
            const std::string name = std::string(1, drive) + ":" + entry->name.plain();
            if (!location) return report_not_opened(name);
            return open_found(*location, name, entry->attributes);
        }
    }
    view_.show_message(message_line(Message{MessageId::no_file_matching, typed}));
    const bool single_name = !spec.no_name && pattern11.find('?') == std::string::npos;
    if (current_ != kFirstSlot || !single_name || !search) return std::nullopt;
    return offer_to_create(search->directory(), pattern11, drive);
}

std::optional<Step> EditorSession::open_found(const platform::Location& file,
                                              const std::string& name, std::uint8_t attributes) {
    if (slots_[current_].open(file, name, attributes) != FileSlot::Opened::ok)
        return report_not_opened(name);
    return opened();
}

std::optional<Step> EditorSession::report_not_opened(const std::string& name) {
    if (current_ == kFirstSlot)
        view_.show_message(message_line(Message{MessageId::file_in_use_or_not_found, name}));
    return std::nullopt;
}

std::optional<Step> EditorSession::offer_to_create(const platform::DosDirectory& directory,
                                                   const std::string& pattern11, char drive) {
    screen_.write("   Create? ");
    const Key key = read_raw_key(screen_, keyboard_);
    if (!key.is('Y') && !key.is('y')) return std::nullopt;
    const std::optional<platform::DosName> dos_name =
        platform::DosName::from_normalized(pattern11.substr(0, 8) + "." + pattern11.substr(8));
    if (!dos_name) return std::nullopt;
    platform::Result<platform::Location> location =
        platform::locate_in(state_.drives, directory, *dos_name);
    if (!location) {
        view_.show_message(message_line(Message{MessageId::write_error, ""}));
        return std::nullopt;
    }
    platform::Result<platform::DosFile> created = platform::DosFile::create(*location);
    const std::string name = std::string(1, drive) + ":" + dos_name->plain();
    if (!created) {
        // The name was free, so neither a full directory nor a directory of that name is the
        // cause: a disk that takes no more or refuses a new file there is a write error, a
        // directory that can no longer be reached inside the drive leaves the file not found.
        const platform::DosStatus status = created.status();
        const bool refused = status == platform::DosStatus::disk_full ||
                             status == platform::DosStatus::access_denied;
        view_.show_message(message_line(refused
                                            ? Message{MessageId::write_error, ""}
                                            : Message{MessageId::file_in_use_or_not_found, name}));
        return std::nullopt;
    }
    slots_[current_].take_created(*location, name, std::move(created).value());
    return opened();
}

Step EditorSession::opened() {
    view_.show_name(current_, slots_[current_].name(), true);
    read_and_show();
    return Step::command_prompt;
}

Step EditorSession::forget_second_file() {
    slots_[kSecondSlot].close();
    view_.show_name(kSecondSlot, "", false);
    current_ = kFirstSlot;
    return opened();
}

}  // namespace tuvo
