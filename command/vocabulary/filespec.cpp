// The file-specification parser, output-name derivation and file-name forms.
#include "command/vocabulary/filespec.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tuvo {
namespace {

// Ties a device word to its kind, so that several words can name the same device.
struct DeviceEntry {
    std::string_view word;
    DeviceKind kind;
};

// Searched in this order; the first entry that matches wins.
constexpr std::array<DeviceEntry, 6> kDevices = {{
    {"KB", DeviceKind::console},
    {"TTY", DeviceKind::console},
    {"CON", DeviceKind::console},
    {"LP", DeviceKind::printer},
    {"LST", DeviceKind::printer},
    {"LPT", DeviceKind::printer},
}};

constexpr std::size_t kDriveWordLength = 3;
constexpr std::size_t kNameLength = 8;
constexpr std::size_t kExtensionLength = 3;
// Drive letter, colon, 8 name characters, dot and 3 extension characters: 1 + 1 + 8 + 1 + 3 = 14,
// which puts the extension at offset 11.
constexpr std::size_t kNormalizedLength = 14;
constexpr std::size_t kExtensionOffset = 11;
constexpr std::string_view kRefusedNameCharacters = "<>,:;[]*=";
constexpr std::string_view kCommandFileExtension = "TVC";

// Matches when the shorter of the two words is a prefix of the longer.
const DeviceEntry* find_device(std::string_view word) {
    for (const auto& entry : kDevices) {
        // "CO" matches CON, and "LPT" already matches LP. An empty word would match the first
        // entry, so the caller passes only words of two or more characters.
        const std::size_t common = std::min(word.size(), entry.word.size());
        if (word.substr(0, common) == entry.word.substr(0, common)) return &entry;
    }
    return nullptr;
}

// Puts back the colon that was cut off, so the message shows the word as a drive or device, such
// as "XYZ:".
Message invalid_device(std::string_view word) {
    std::string item(word);
    item += ':';
    return Message{MessageId::invalid_device, std::move(item)};
}

// A name or extension word cut to its width; a "*" makes its own position and
// every later one "?" and drops what followed it.
struct ExpandedWord {
    std::string pattern;  // blank-padded to the width
    std::string filter;   // unpadded unless a "*" filled it
};

ExpandedWord expand_word(std::string_view word, std::size_t width) {
    std::string cut(word.substr(0, width));
    const auto star = cut.find('*');
    if (star != std::string::npos) {
        cut.resize(star);
        cut.resize(width, '?');
    }
    std::string padded = cut;
    padded.resize(width, ' ');
    return ExpandedWord{std::move(padded), std::move(cut)};
}

// Reads a "+" or "-" in front of a word. A sign with no pattern after it
// filters nothing, so it is dropped.
std::string_view take_filter_sign(std::string_view part, NameFilter& filter) {
    if (part.empty() || (part[0] != '+' && part[0] != '-')) return part;
    const FilterKind kind = part[0] == '+' ? FilterKind::contains : FilterKind::excludes;
    part.remove_prefix(1);
    // "+" alone and "+.TXT" leave the filter kind unset, but the sign is removed in either case.
    if (!part.empty() && part[0] != '.') filter.kind = kind;
    return part;
}

// Joins the patterns as they stand, so it has to run after the last change to them. Device and
// directory operands return without it.
void build_normalized(ParsedFilespec& spec) {
    spec.normalized = spec.drive + ":" + spec.name_pattern + "." + spec.extension_pattern;
}

// Steps after the drive: path, name and extension of the remaining text.
void parse_path_and_name(std::string_view rest, ParsedFilespec& spec) {
    std::string_view name_part = rest;
    const auto backslash = rest.rfind('\\');
    if (backslash != std::string_view::npos) {
        spec.no_path = false;
        // In "\FILE" the backslash is the whole path; cutting at position 0 would leave it empty
        // and lose the root. "\DOS\A.TXT" gives the path "\DOS".
        spec.path = backslash == 0 ? std::string("\\") : std::string(rest.substr(0, backslash));
        name_part = rest.substr(backslash + 1);
    }
    name_part = trim_right(name_part);
    spec.no_name = false;
    // A directory path with no name after it keeps the defaults: every file in it.
    if (name_part.empty()) return;

    name_part = take_filter_sign(name_part, spec.name_filter);
    // A word that starts with the dot names only an extension, so the name pattern keeps its
    // default.
    if (name_part.empty() || name_part[0] != '.') {
        const auto dot = name_part.find('.');
        ExpandedWord name = expand_word(name_part.substr(0, dot), kNameLength);
        // With a sign the word becomes the filter and the name pattern keeps its default. Without
        // one it becomes the pattern, unless a dropped sign left nothing.
        if (spec.name_filter.kind != FilterKind::none) {
            spec.name_filter.pattern = std::move(name.filter);
        } else if (!name_part.empty()) {
            spec.name_pattern = std::move(name.pattern);
        }
        // No dot means no word on the extension, which keeps its default; "README." with a dot
        // goes on and gets a blank extension.
        if (dot == std::string_view::npos) return;
        name_part.remove_prefix(dot);
    }

    spec.extension_pattern = std::string(kExtensionLength, ' ');
    name_part.remove_prefix(1);
    if (name_part.empty()) return;
    name_part = take_filter_sign(name_part, spec.extension_filter);
    ExpandedWord extension = expand_word(name_part, kExtensionLength);
    if (spec.extension_filter.kind != FilterKind::none) {
        spec.extension_filter.pattern = std::move(extension.filter);
        // The filter does the selecting here, so the pattern is opened to every extension. The
        // same happens below when a sign stood alone after the dot.
        spec.extension_pattern = "???";
    } else if (name_part.empty()) {
        spec.extension_pattern = "???";
    } else {
        spec.extension_pattern = std::move(extension.pattern);
    }
}

bool valid_output_name(std::string_view candidate, const std::function<bool(char)>& drive_exists) {
    std::string_view rest = trim_right(candidate);
    // The cast keeps isalpha defined for characters above 127, which may be negative as plain
    // char.
    if (rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':') {
        if (!drive_exists(rest[0])) return false;
        rest.remove_prefix(2);
    }
    // A name must begin with a character of its own: not the point, not a pad blank.
    if (rest.empty() || rest[0] == '.' || rest[0] == ' ') return false;
    for (const char ch : rest) {
        if (static_cast<unsigned char>(ch) < 32) return false;
        if (kRefusedNameCharacters.find(ch) != std::string_view::npos) return false;
    }
    // Enforces the 8.3 shape: at most one dot, up to 8 characters before it and 3 after.
    const auto dot = rest.find('.');
    if (dot == std::string_view::npos) {
        if (rest.size() > kNameLength) return false;
    } else {
        if (rest.find('.', dot + 1) != std::string_view::npos) return false;
        if (dot > kNameLength || rest.size() - dot - 1 > kExtensionLength) return false;
    }
    // Blanks may only pad a word, not split it. "AB      .TXT" passes because its blanks run up to
    // the dot, while "A B.TXT" is refused.
    for (std::size_t i = 0; i + 1 < rest.size(); ++i) {
        if (rest[i] == ' ' && rest[i + 1] != ' ' && rest[i + 1] != '.') return false;
    }
    return true;
}

}  // namespace

// Takes the operand from left to right: device or drive up to the colon, then a directory or a
// path with name and extension. An empty operand returns the defaults on the current drive, and an
// unknown drive or device returns a message instead of a specification.
Result<ParsedFilespec> parse_filespec(std::string_view operand, bool device_mode,
                                      bool all_drives_mode, const FilespecContext& context) {
    const std::string text = upper_cased(operand);
    ParsedFilespec spec;
    spec.drive = std::string(1, context.current_drive);
    if (text.empty()) {
        build_normalized(spec);
        return spec;
    }
    spec.operand_empty = false;

    // A view into text, shortened as parts are consumed; whatever the result keeps is copied into
    // its own strings.
    std::string_view rest = text;
    const auto colon = text.find(':');
    if (colon != std::string::npos) {
        // At most three characters are looked at, so "LPT1:" is treated as "LPT".
        const std::string_view word = rest.substr(0, std::min(colon, kDriveWordLength));
        if (word.size() >= 2) {
            // Outside device mode, two or more characters before the colon are an error even if
            // they name a device.
            const DeviceEntry* device = device_mode ? find_device(word) : nullptr;
            if (device == nullptr) return invalid_device(word);
            spec.drive = std::string(word);
            spec.device = device->kind;
            if (device->kind == DeviceKind::printer) spec.printer = true;
            return spec;
        }
        // An operand that starts with the colon has no letter; the zero stands for that and leads
        // to the error branch.
        const char letter = word.empty() ? '\0' : word[0];
        if (letter != '\0' && context.drive_list.find(letter) != std::string::npos) {
            spec.drive = std::string(1, letter);
        } else if (all_drives_mode && (letter == '*' || letter == '?')) {
            // Both wildcards are stored as "*", so later code has one form to test for.
            spec.drive = "*";
        } else {
            return invalid_device(word);
        }
        rest.remove_prefix(colon + 1);
        if (rest.empty()) {
            build_normalized(spec);
            return spec;
        }
    }

    // A directory operand is taken whole as the path, since its last part is a directory and must
    // not be split off as a file name.
    if (!device_mode && context.directory_operand) {
        spec.path = std::string(rest);
        return spec;
    }
    parse_path_and_name(rest, spec);
    build_normalized(spec);
    return spec;
}

Result<std::string> derive_output_name(std::string_view output_pattern, std::string_view input_name,
                                       const std::function<bool(char)>& drive_exists) {
    std::string candidate(output_pattern);
    for (std::size_t i = 0; i < candidate.size() && i < input_name.size(); ++i) {
        if (candidate[i] == '?') candidate[i] = input_name[i];
    }
    // Checked after the filling, because characters taken from the input can also make the name
    // invalid. The message shows the filled name.
    if (!valid_output_name(candidate, drive_exists)) {
        return Message{MessageId::invalid_filespec, candidate};
    }
    return candidate;
}

Result<std::string> derive_output_name(std::string_view output_pattern, std::string_view input_name,
                                       std::string_view drive_list) {
    // Wraps the list of drive letters as the test the other overload expects. Letters are compared
    // as written, without folding case.
    return derive_output_name(output_pattern, input_name, [drive_list](char drive) {
        return drive_list.find(drive) != std::string_view::npos;
    });
}

std::string default_command_file_extension(std::string_view normalized) {
    std::string result(normalized);
    if (result.size() == kNormalizedLength &&
        result.compare(kExtensionOffset, kExtensionLength, "???") == 0) {
        result.replace(kExtensionOffset, kExtensionLength, kCommandFileExtension);
    }
    return result;
}

std::string full_file_specification(char drive, std::string_view path, std::string_view name12) {
    std::string text(1, drive);
    text += ':';
    const std::string_view trimmed = trim_right(path);
    text += trimmed;
    // The root path already ends in its backslash, so a second one is left out: "\" gives "C:\"
    // before the name, while "\DOS" gives "C:\DOS\". The name is appended with its pad blanks.
    if (trimmed != "\\") text += '\\';
    text += name12;
    return text;
}

}  // namespace tuvo
