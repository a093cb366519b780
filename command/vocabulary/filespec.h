// File specifications: the one parser every file operand passes through
// (drive or device, directory path, 8.3 name and extension patterns with "*"
// expanded into "?", name and extension filters), the 14-character normalized
// filespec ("C:REPORT  .???") in which file names are handed on and compared,
// the derivation of output names from an output pattern, and the text forms
// of file names used by messages and reports.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "command/vocabulary/messages.h"

namespace tuvo {

// A "+" (contains) or "-" (excludes) filter written in front of a name or extension.
enum class FilterKind { none, contains, excludes };

struct NameFilter {
    FilterKind kind = FilterKind::none;
    std::string pattern;  // as typed with "*" expanded; padded only when it had a "*"

    bool operator==(const NameFilter&) const = default;
};

// The device an output operand names, if any.
enum class DeviceKind { none, console, printer };

struct ParsedFilespec {
    std::string drive;  // a drive letter, "*" for every drive, or a device word (output only)
    DeviceKind device = DeviceKind::none;
    std::string path = ".";                 // "." when no directory was named, "\" for the root
    std::string name_pattern = "????????";  // 8 characters, blank-padded
    std::string extension_pattern = "???";  // 3 characters, blank-padded
    NameFilter name_filter;
    NameFilter extension_filter;
    std::string normalized;  // 14 characters; empty for a device or a directory operand
    bool operand_empty = true;
    bool no_path = true;  // the operand held no "\"
    bool no_name = true;  // nothing followed the drive
    bool printer = false;

    // The drive letter, or 0 when the drive field holds a device word.
    char drive_letter() const { return drive.size() == 1 ? drive[0] : '\0'; }
};

// What the parser checks operands against.
struct FilespecContext {
    std::string drive_list;    // the letters of the drives that exist
    char current_drive = 'C';  // the drive of operands that name none
    // The command takes a directory name as its operand (/CD, /MD, /RD, /TD):
    // an input operand's text after the drive is the path, taken whole.
    bool directory_operand = false;
};

// Parses one operand (upper-cased here). Device mode: the output operand in
// front of "=", where device names are allowed. All-drives mode: "*:" and "?:"
// name every drive. Fails with X06 for an unknown drive or device.
Result<ParsedFilespec> parse_filespec(std::string_view operand, bool device_mode,
                                      bool all_drives_mode, const FilespecContext& context);

// Builds the output name for one input file: every "?" of the 14-character
// output pattern takes the character at the same place of the 14-character
// input name. Fails with X04 and the candidate when the result is not a valid
// DOS name or names a drive that does not exist.
Result<std::string> derive_output_name(std::string_view output_pattern, std::string_view input_name,
                                       const std::function<bool(char)>& drive_exists);

// The same, checking the drive against a list of existing drive letters.
Result<std::string> derive_output_name(std::string_view output_pattern, std::string_view input_name,
                                       std::string_view drive_list);

// A normalized filespec whose extension is "???" (none or "*" given) gets "TVC".
std::string default_command_file_extension(std::string_view normalized);

// The form that names a file in questions and reports: drive, ":", the path
// without trailing blanks, "\" unless the path is the root, and the 12-character name.
std::string full_file_specification(char drive, std::string_view path, std::string_view name12);

}  // namespace tuvo
