// The report lines as a table of forms by command number: fixed text with
// named places that are filled from the report items.
#include "command/vocabulary/report.h"
#include "platform/text.h"

#include <array>

namespace tuvo {

namespace {

// A form is fixed text with places written {file}, {output}, {name}, {letters},
// {verb}, {drive}, {path}, {label} and {heading}.
struct ReportForm {
    CommandId command;
    std::string_view form;
};

constexpr std::string_view kCopyForm = "Copy {file} to {output}";
// A delete that moved the file to the Trash says so in place of "deleted".
constexpr std::string_view kTrashedForm = "{file} moved to Trash";

// One form a command, in command-number order; the commands that have no line of their own
// take the Copy form, and /QD and /DD write none.
constexpr std::array<ReportForm, kCommandCount> kReportForms{{
    {CommandId::copy, kCopyForm},
    {CommandId::display, "File: {file}"},
    {CommandId::print, "File: {file}"},
    {CommandId::move_files, "{file} moved to {output}"},
    {CommandId::clear_attributes, "{file} - attributes {letters}{verb}"},
    {CommandId::set_attributes, "{file} - attributes {letters}{verb}"},
    {CommandId::compare_files, "{file} and {output} identical"},
    {CommandId::delete_files, "{file} deleted"},
    {CommandId::destroy_files, "{file} destroyed"},
    {CommandId::edit_file, ""},
    {CommandId::rename_files, "{file} renamed to {name}"},
    {CommandId::search_files, "{heading}"},
    {CommandId::long_listing, "{heading}"},
    {CommandId::short_listing, "{heading}"},
    {CommandId::compare_directories, ""},
    {CommandId::duplicates, ""},
    {CommandId::change_directory, "\rCurrent directory is {drive}:{path}"},
    {CommandId::make_directory, "Made directory {drive}:{path}"},
    {CommandId::remove_directory, "Removed directory {drive}:{path}"},
    {CommandId::tree, "\rCurrent directory is {drive}:{path}"},
    {CommandId::make_volume_label, "Made volume ID {drive}:{label}"},
    {CommandId::change_drive, "Default disk is {drive}:"},
    {CommandId::free_space, kCopyForm},
    {CommandId::disk_information, kCopyForm},
    {CommandId::system_information, kCopyForm},
    {CommandId::ascii_table, kCopyForm},
    {CommandId::stored_commands, kCopyForm},
    {CommandId::command_file, kCopyForm},
    {CommandId::save_configuration, kCopyForm},
    {CommandId::evaluate, kCopyForm},
    {CommandId::help, kCopyForm},
}};

static_assert(in_command_order(kReportForms), "the forms are indexed by command number");

std::string_view form_of(CommandId command) {
    return kReportForms[static_cast<std::size_t>(command_number(command) - 1)].form;
}

std::string_view place_value(std::string_view place, const ReportItems& items,
                             const std::string& drive) {
    if (place == "file") return items.file;
    if (place == "output") return items.output;
    if (place == "name") return items.output_name;
    if (place == "letters") return items.letters;
    if (place == "verb") return items.verb;
    if (place == "drive") return drive;
    if (place == "path") return items.path;
    if (place == "label") return items.label;
    if (place == "heading") return items.heading;
    return {};
}

}  // namespace

std::string report_line(CommandId command, const ReportItems& items) {
    const std::string_view form =
        items.to_trash && command == CommandId::delete_files ? kTrashedForm : form_of(command);
    const std::string drive(1, items.drive);
    std::string line;
    std::size_t pos = 0;
    while (pos < form.size()) {
        const auto open = form.find('{', pos);
        if (open == std::string_view::npos) {
            line += form.substr(pos);
            break;
        }
        const auto close = form.find('}', open);
        line += form.substr(pos, open - pos);
        const std::string_view place = form.substr(open + 1, close - open - 1);
        line += place == "letters" ? trim_right(items.letters) : place_value(place, items, drive);
        pos = close + 1;
    }
    return line;
}

std::string spool_heading(std::string_view op_name, char drive, std::string_view path,
                          std::string_view name_pattern, std::string_view extension_pattern) {
    std::string heading(trim_right(op_name));
    heading += ' ';
    heading += drive;
    heading += ':';
    const std::string_view directory = trim_right(path);
    heading += directory;
    if (directory != "\\") heading += '\\';
    heading += trim_right(name_pattern);
    heading += '.';
    heading += trim_right(extension_pattern);
    return heading;
}

}  // namespace tuvo
