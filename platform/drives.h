// The drive table: which DOS drive letters exist, the host directory each one
// stands for (its root), the current drive, and every drive's own current
// directory in DOS form ("\" or "\DOS\SUB"). DOS paths are resolved here, one
// component at a time by DOS name; ".." at a drive's root stays at the root, and
// no component may lead outside the drive (a symbolic link is followed only
// when its target lies inside the drive's root).
//
// Mappings come from "--drive L=DIR[:LABEL]" options or TUVO_DRIVES
// ("C=/;D=/home/me"); with neither, C: is the host root "/".
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace tuvo::platform {

// One drive letter and the host directory it stands for.
struct DriveMapping {
    char letter = 'C';
    std::string host_root;
    std::string label;  // the volume label given with the mapping ("" when none)
};

// Parses "L=DIR[:LABEL]" (the label is the text after the last ":" when it holds no "/");
// nothing, with a message in `error`, when the text is malformed.
std::optional<DriveMapping> parse_drive_mapping(std::string_view text, std::string& error);

// The mappings to use: the --drive values when there are any, else TUVO_DRIVES (";"-separated),
// else C: = "/". Nothing, with a message in `error`, for a malformed or repeated mapping.
// Whether every mapping's host directory exists and can be read and entered;
// otherwise false, with `error` naming the drive, the directory and why.
bool check_drive_directories(const std::vector<DriveMapping>& mappings, std::string& error);

std::optional<std::vector<DriveMapping>> choose_drive_mappings(
    const std::vector<std::string>& drive_options, const std::optional<std::string>& tuvo_drives,
    std::string& error);

// A directory named in DOS terms and where it lies on the host.
struct DosDirectory {
    char drive = 'C';
    std::string dos_path;   // "\" or "\DOS\SUB", in capitals
    std::string host_path;  // absolute host path (below the drive's root)
    bool is_root() const { return dos_path == "\\"; }
};

class Drives {
  public:
    // The table of `mappings`; the current drive is the one whose root holds the host working
    // directory (the deepest), with that directory current on it; else the first drive's root.
    Drives(std::vector<DriveMapping> mappings, const std::string& host_working_directory);

    // The table as mappings (roots made absolute, labels as they stand now), in letter order.
    std::vector<DriveMapping> mappings() const;
    // The letters of the drives whose host directory exists, in letter order ("CD").
    std::string drive_list() const;
    // Whether the letter (either case) is mapped and its host directory exists.
    bool exists(char letter) const;
    char current_drive() const { return current_; }
    // Makes an existing drive current (path_not_found for any other letter).
    DosStatus select_drive(char letter);

    // The current directory of a drive in DOS form ("\" for a letter that is not mapped).
    std::string current_directory(char letter) const;
    // The host path of a drive's current directory ("" when not mapped).
    std::string host_current_directory(char letter) const;
    // The host directory a drive stands for ("" when not mapped).
    std::string host_root(char letter) const;
    // Changes a drive's current directory: absolute ("\DOS") or relative ("SUB", "..\X") to it.
    DosStatus change_directory(char letter, std::string_view dos_path);

    // Resolves a directory path on a drive ("" and "." are the current directory). A leading
    // "L:" in the path names the drive instead of `letter`.
    Result<DosDirectory> resolve_directory(char letter, std::string_view dos_path) const;
    // The host path of an existing entry named by a DOS path (file or directory).
    Result<std::string> host_path_of(char letter, std::string_view dos_path) const;
    // Where a host path lies: on the drive with the deepest root holding it, as a DOS path.
    std::optional<DosDirectory> place_of_host_path(const std::string& host_path) const;
    // Makes a host directory (a child shell's last working directory) current: its drive
    // becomes the current drive, the directory that drive's current directory.
    DosStatus adopt_host_directory(const std::string& host_path);

    // The drive's volume label: the one given with the mapping, else the user.DOSLABEL
    // attribute of its root.
    std::optional<std::string> volume_label(char letter) const;
    // Creates a volume label (access_denied when the drive has one already).
    DosStatus create_volume_label(char letter, std::string_view label);
    // Gives the drive a new volume label in place of the old one.
    DosStatus replace_volume_label(char letter, std::string_view label);

    // Whether a host directory is some drive's root or current directory, or the process's
    // working directory (such a directory is not removed).
    bool directory_in_use(const std::string& host_path) const;
    // Whether a host directory is some drive's root or lies above one.
    bool holds_drive_root(const std::string& host_path) const;
    // Keeps the current directories right after a directory was renamed or moved.
    void directory_renamed(const std::string& old_host_path, const std::string& new_host_path);

  private:
    struct Drive {
        std::string root;      // absolute, canonical when it existed at start
        std::string label;     // from the mapping, or set since
        std::string dos_cwd;   // "\" or "\DOS\SUB"
        std::string host_cwd;  // root plus the host names of the components
    };
    const Drive* drive(char letter) const;
    Drive* drive(char letter);
    std::optional<std::string> dos_path_below(const Drive& drive,
                                              const std::string& host_path) const;

    std::array<std::optional<Drive>, 26> drives_;
    char current_ = 'C';
};

}  // namespace tuvo::platform
