// The drive table: mappings, current drives and directories, DOS path resolution.
#include "platform/drives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/directory_names.h"
#include "platform/dos_names.h"
#include "platform/host_io.h"
#include "platform/text.h"

namespace tuvo::platform {
namespace {

constexpr const char* kLabelAttribute = "user.DOSLABEL";
constexpr std::size_t kMaxLabelLength = 11;

// A volume label in capitals; nothing when it is empty, too long or holds a refused character.
// A label is stored on the host as it is, so it keeps to ASCII.
std::optional<std::string> normalized_label(std::string_view label) {
    std::string text;
    for (char ch : label) {
        // Tested first because is_dos_name_char would accept the code page's own capitals.
        if (static_cast<unsigned char>(ch) >= 0x80) return std::nullopt;
        char up = upper(ch);
        if (!is_dos_name_char(up) && up != ' ' && up != '.') return std::nullopt;
        text += up;
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    // The dot is not counted against the 11 characters: "ABCDEFGH.IJK" is 12 long and passes,
    // while 12 characters without a dot do not. Trailing blanks are gone by now, so a label of
    // blanks only is refused as empty.
    std::size_t dots = static_cast<std::size_t>(std::count(text.begin(), text.end(), '.'));
    if (text.empty() || dots > 1 || text.size() > kMaxLabelLength + dots) return std::nullopt;
    return text;
}

// An absolute path with "." and ".." taken out and no doubled "/".
std::string normalized_absolute(std::string_view path, std::string_view working_directory) {
    // Works on the text alone and looks nothing up on the disk, so it also serves a directory that
    // does not exist. "/a/./b//../c" gives "/a/c", and a ".." at the root is dropped. The parts
    // are views into this string, which must stay unchanged until the result is built.
    std::string full = path.empty() || path.front() != '/'
                           ? host::join(working_directory.empty() ? "/" : working_directory, path)
                           : std::string(path);
    std::vector<std::string_view> parts;
    std::string_view rest(full);
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string result;
    for (auto part : parts) {
        result += '/';
        result += part;
    }
    return result.empty() ? "/" : result;
}

bool is_directory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string dos_parent(const std::string& dos_path) {
    std::size_t backslash = dos_path.find_last_of('\\');
    // The parent of "\SRC\LIB" is "\SRC"; that of "\SRC" is the root, whose backslash must stay.
    return backslash == 0 || backslash == std::string::npos ? "\\" : dos_path.substr(0, backslash);
}

std::string dos_join(const std::string& dos_path, std::string_view name) {
    std::string result = dos_path == "\\" ? std::string{} : dos_path;
    result += '\\';
    result += name;
    return result;
}

bool same_inode(const struct stat& a, const struct stat& b) {
    // Inode numbers are unique only within one file system, so the device has to match too.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::optional<DriveMapping> parse_drive_mapping(std::string_view text, std::string& error) {
    if (text.size() < 3 || !is_letter(text[0]) || text[1] != '=') {
        error = "Invalid drive mapping \"" + std::string(text) + "\": expected L=DIR[:LABEL]";
        return std::nullopt;
    }
    DriveMapping mapping;
    mapping.letter = upper(text[0]);
    std::string_view rest = text.substr(2);
    // The last colon starts a label only when no slash follows it: "D=/data:WORK" has the label
    // WORK, but in "D=/a:b/c" the colon belongs to the directory. A colon at the very start is
    // left in the directory, which would otherwise be empty. "D=/data:" loses its colon and gets
    // no label.
    std::size_t colon = rest.rfind(':');
    if (colon != std::string_view::npos && colon > 0 &&
        rest.substr(colon + 1).find('/') == std::string_view::npos) {
        std::string_view label = rest.substr(colon + 1);
        rest = rest.substr(0, colon);
        if (!label.empty()) {
            auto normalized = normalized_label(label);
            if (!normalized) {
                error = "Invalid volume label \"" + std::string(label) + "\" for drive " +
                        mapping.letter + ":";
                return std::nullopt;
            }
            mapping.label = *normalized;
        }
    }
    mapping.host_root = std::string(rest);
    return mapping;
}

bool check_drive_directories(const std::vector<DriveMapping>& mappings, std::string& error) {
    for (const DriveMapping& mapping : mappings) {
        struct stat st {};
        const char* problem = nullptr;
        // The tests run in this order so that the message gives the first cause, and errno is read
        // in the branch of the call that set it. Reading and entering are asked for, not writing,
        // so a read-only directory can be a drive.
        if (::stat(mapping.host_root.c_str(), &st) != 0) {
            problem = std::strerror(errno);
        } else if (!S_ISDIR(st.st_mode)) {
            problem = "Not a directory";
        } else if (::access(mapping.host_root.c_str(), R_OK | X_OK) != 0) {
            problem = std::strerror(errno);
        }
        if (problem != nullptr) {
            error =
                std::string("drive ") + mapping.letter + ": " + mapping.host_root + ": " + problem;
            return false;
        }
    }
    return true;
}

std::optional<std::vector<DriveMapping>> choose_drive_mappings(
    const std::vector<std::string>& drive_options, const std::optional<std::string>& tuvo_drives,
    std::string& error) {
    std::vector<std::string> texts = drive_options;
    // The two sources are not merged: a single drive option makes tuvo_drives count for nothing.
    // Empty pieces are skipped, so a tuvo_drives of ";" alone also ends in the default, C: on the
    // host root.
    if (texts.empty() && tuvo_drives) {
        std::string_view rest(*tuvo_drives);
        while (!rest.empty()) {
            std::size_t semicolon = rest.find(';');
            std::string_view piece = rest.substr(0, semicolon);
            rest = semicolon == std::string_view::npos ? std::string_view{}
                                                       : rest.substr(semicolon + 1);
            if (!piece.empty()) texts.emplace_back(piece);
        }
    }
    if (texts.empty()) return std::vector<DriveMapping>{{'C', "/", ""}};
    std::vector<DriveMapping> mappings;
    for (const auto& text : texts) {
        auto mapping = parse_drive_mapping(text, error);
        if (!mapping) return std::nullopt;
        // The letters are already capitals here, so "c=/a" and "C=/b" clash.
        for (const auto& earlier : mappings) {
            if (earlier.letter == mapping->letter) {
                error = std::string("Drive ") + mapping->letter + ": is mapped twice";
                return std::nullopt;
            }
        }
        mappings.push_back(*mapping);
    }
    return mappings;
}

// Fills the table first, since place_of_host_path searches it, then picks the current drive: the
// one holding the working directory, else the first whose root exists, else the first mapped. Each
// drive starts at its root; only the drive holding the working directory is moved from there.
Drives::Drives(std::vector<DriveMapping> mappings, const std::string& host_working_directory) {
    for (const auto& mapping : mappings) {
        if (!is_letter(mapping.letter)) continue;
        std::string root = normalized_absolute(mapping.host_root, host_working_directory);
        // A root that cannot be resolved keeps its textual path. Its drive stays in the table and
        // exists answers false for it as long as the directory is not there.
        if (auto real = host::canonical(root)) root = *real;
        drives_[static_cast<std::size_t>(upper(mapping.letter) - 'A')] =
            Drive{root, mapping.label, std::string(1, '\\'), root};
    }
    if (auto place = place_of_host_path(host_working_directory)) {
        current_ = place->drive;
        Drive* d = drive(current_);
        d->dos_cwd = place->dos_path;
        d->host_cwd = place->host_path;
        return;
    }
    std::string existing = drive_list();
    if (!existing.empty()) {
        current_ = existing.front();
        return;
    }
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        if (drives_[i]) {
            current_ = static_cast<char>('A' + i);
            return;
        }
    }
}

// Null for a character that is no letter and for an unmapped letter. A drive whose root directory
// is gone is still returned; exists and resolve_directory check the disk themselves. The letter
// test must come before the subtraction, which would otherwise give an index outside the table.
const Drives::Drive* Drives::drive(char letter) const {
    if (!is_letter(letter)) return nullptr;
    const auto& slot = drives_[static_cast<std::size_t>(upper(letter) - 'A')];
    return slot ? &*slot : nullptr;
}

Drives::Drive* Drives::drive(char letter) {
    if (!is_letter(letter)) return nullptr;
    auto& slot = drives_[static_cast<std::size_t>(upper(letter) - 'A')];
    return slot ? &*slot : nullptr;
}

// The labels are those of the table, with changes by replace_volume_label; a label held only in
// the root's attribute is left empty here.
std::vector<DriveMapping> Drives::mappings() const {
    std::vector<DriveMapping> table;
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        if (drives_[i])
            table.push_back({static_cast<char>('A' + i), drives_[i]->root, drives_[i]->label});
    }
    return table;
}

std::string Drives::drive_list() const {
    std::string letters;
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        if (drives_[i] && is_directory(drives_[i]->root)) letters += static_cast<char>('A' + i);
    }
    return letters;
}

bool Drives::exists(char letter) const {
    const Drive* d = drive(letter);
    return d != nullptr && is_directory(d->root);
}

DosStatus Drives::select_drive(char letter) {
    if (!exists(letter)) return DosStatus::path_not_found;
    current_ = upper(letter);
    return DosStatus::ok;
}

std::string Drives::current_directory(char letter) const {
    const Drive* d = drive(letter);
    return d ? d->dos_cwd : "\\";
}

std::string Drives::host_current_directory(char letter) const {
    const Drive* d = drive(letter);
    return d ? d->host_cwd : std::string{};
}

std::string Drives::host_root(char letter) const {
    const Drive* d = drive(letter);
    return d ? d->root : std::string{};
}

DosStatus Drives::change_directory(char letter, std::string_view dos_path) {
    auto resolved = resolve_directory(letter, dos_path);
    if (!resolved) return resolved.status();
    // The path may name a drive of its own, so the drive to change is the resolved one, not
    // `letter`. Both forms of the directory are set together because later lookups start from the
    // pair. The current drive stays as it is, and a failed lookup changes nothing.
    Drive* d = drive(resolved->drive);
    d->dos_cwd = resolved->dos_path;
    d->host_cwd = resolved->host_path;
    return DosStatus::ok;
}

Result<DosDirectory> Drives::resolve_directory(char letter, std::string_view dos_path) const {
    if (dos_path.size() >= 2 && dos_path[1] == ':' && is_letter(dos_path[0])) {
        letter = dos_path[0];
        dos_path.remove_prefix(2);
    }
    const Drive* d = drive(letter);
    if (d == nullptr || !is_directory(d->root)) return DosStatus::path_not_found;
    bool absolute = !dos_path.empty() && dos_path.front() == '\\';
    // The DOS path and the host path start at the same directory and move together through the
    // loop. An empty path, or "D:" alone, gives the drive's current directory.
    DosDirectory at{upper(letter), absolute ? "\\" : d->dos_cwd, absolute ? d->root : d->host_cwd};
    std::optional<std::string> real_root;
    while (!dos_path.empty()) {
        std::size_t backslash = dos_path.find('\\');
        std::string_view component = dos_path.substr(0, backslash);
        dos_path = backslash == std::string_view::npos ? std::string_view{}
                                                       : dos_path.substr(backslash + 1);
        if (component.empty() || component == ".") continue;
        if (component == "..") {
            // At the root ".." stays where it is, so a path cannot climb out of the drive.
            if (at.is_root()) continue;
            at.dos_path = dos_parent(at.dos_path);
            at.host_path = host::parent_of(at.host_path);
            continue;
        }
        auto name = DosName::parse(component);
        if (!name) return DosStatus::path_not_found;
        auto host_name = find_host_name(at.host_path, *name);
        if (!host_name) return DosStatus::path_not_found;
        // A failed directory read and an unknown name both count as a missing path here;
        // host_path_of tells the two apart for the last name.
        if (!host_name->has_value()) return DosStatus::path_not_found;
        std::string candidate = host::join(at.host_path, **host_name);
        struct stat link {};
        if (lstat(candidate.c_str(), &link) != 0) return DosStatus::path_not_found;
        // A symbolic link is followed only if its resolved target lies within the drive. The root
        // is resolved as well, because comparing a resolved target with an unresolved root could
        // refuse a link that stays inside; this is done once, at the first link met. The path kept
        // afterwards is the link's own, not the target's, so it stays in step with the DOS path.
        if (S_ISLNK(link.st_mode)) {
            if (!real_root) real_root = host::canonical(d->root).value_or(d->root);
            auto target = host::canonical(candidate);
            if (!target || !host::is_within(*target, *real_root)) {
                return DosStatus::path_not_found;
            }
        }
        if (!is_directory(candidate)) return DosStatus::path_not_found;
        at.dos_path = dos_join(at.dos_path, name->plain());
        at.host_path = std::move(candidate);
    }
    return at;
}

Result<std::string> Drives::host_path_of(char letter, std::string_view dos_path) const {
    std::size_t backslash = dos_path.find_last_of('\\');
    std::string_view last =
        backslash == std::string_view::npos ? dos_path : dos_path.substr(backslash + 1);
    // In "D:A.TXT" no backslash parts the drive from the name, so the name starts after the colon
    // and "D:" alone goes to resolve_directory, which gives that drive's current directory.
    if (backslash == std::string_view::npos && dos_path.size() >= 2 && dos_path[1] == ':') {
        last = dos_path.substr(2);
    }
    if (last.empty() || last == "." || last == "..") {
        auto directory = resolve_directory(letter, dos_path);
        if (!directory) return directory.status();
        return directory->host_path;
    }
    auto directory = resolve_directory(letter, dos_path.substr(0, dos_path.size() - last.size()));
    if (!directory) return directory.status();
    auto name = DosName::parse(last);
    if (!name) return DosStatus::path_not_found;
    auto host_name = find_host_name(directory->host_path, *name);
    if (!host_name) return host_name.status();
    // A missing last name answers other (file not found), a missing directory before it
    // path_not_found, so callers can tell the two apart.
    if (!host_name->has_value()) return DosStatus::other;
    return host::join(directory->host_path, **host_name);
}

std::optional<std::string> Drives::dos_path_below(const Drive& d,
                                                  const std::string& host_path) const {
    std::string root = d.root;
    if (!host::is_within(host_path, root)) {
        root = host::canonical(d.root).value_or(d.root);
        if (!host::is_within(host_path, root)) return std::nullopt;
    }
    std::string dos_path = "\\";
    std::string at = root;
    std::string_view rest = std::string_view(host_path).substr(root == "/" ? 1 : root.size());
    // With the root "/home/u" and the path "/home/u/src/lib", the first round reads /home/u to
    // learn the DOS name of "src", the second reads /home/u/src for "lib". The directory must be
    // read because a name may be seen under an alias. If one name is not found there is no result;
    // the root itself gives "\".
    while (!rest.empty()) {
        if (rest.front() == '/') {
            rest.remove_prefix(1);
            continue;
        }
        std::size_t slash = rest.find('/');
        std::string_view component = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
        auto names = DirectoryNames::read(at);
        if (!names) return std::nullopt;
        auto index = names->find_host_name(component);
        if (!index) return std::nullopt;
        dos_path = dos_join(dos_path, names->entry(*index).dos_name.plain());
        at = host::join(at, component);
    }
    return dos_path;
}

std::optional<DosDirectory> Drives::place_of_host_path(const std::string& host_path) const {
    auto real = host::canonical(host_path);
    if (!real) return std::nullopt;
    std::optional<std::size_t> best;
    std::size_t best_length = 0;
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        if (!drives_[i]) continue;
        auto root = host::canonical(drives_[i]->root);
        if (!root || !host::is_within(*real, *root)) continue;
        // The deepest root wins: with C: on "/" and D: on "/home/u", the directory /home/u/x
        // belongs to D:. Between equal roots the lower letter stays, as only a longer one replaces
        // it.
        std::size_t length = *root == "/" ? 0 : root->size();
        if (!best || length > best_length) {
            best = i;
            best_length = length;
        }
    }
    if (!best) return std::nullopt;
    auto dos_path = dos_path_below(*drives_[*best], *real);
    if (!dos_path) return std::nullopt;
    return DosDirectory{static_cast<char>('A' + *best), *dos_path, *real};
}

DosStatus Drives::adopt_host_directory(const std::string& host_path) {
    auto place = place_of_host_path(host_path);
    // Nothing is changed until the place is known. Unlike change_directory, this also makes the
    // drive current.
    if (!place) return DosStatus::path_not_found;
    Drive* d = drive(place->drive);
    d->dos_cwd = place->dos_path;
    d->host_cwd = place->host_path;
    current_ = place->drive;
    return DosStatus::ok;
}

std::optional<std::string> Drives::volume_label(char letter) const {
    const Drive* d = drive(letter);
    if (d == nullptr) return std::nullopt;
    // A label in the table hides the attribute; without one the attribute is read from the disk at
    // each call, so a change made by another program is seen.
    if (!d->label.empty()) return d->label;
    std::string value;
    if (host::get_xattr({-1, d->root.c_str()}, kLabelAttribute, value) != host::XattrRead::found) {
        return std::nullopt;
    }
    while (!value.empty() && (value.back() == '\0' || value.back() == ' '))
        value.pop_back();
    if (value.empty()) return std::nullopt;
    return value;
}

DosStatus Drives::create_volume_label(char letter, std::string_view label) {
    // An unmapped drive has no label either and passes this test; replace_volume_label then
    // answers path_not_found.
    if (volume_label(letter)) return DosStatus::access_denied;
    return replace_volume_label(letter, label);
}

DosStatus Drives::replace_volume_label(char letter, std::string_view label) {
    Drive* d = drive(letter);
    if (d == nullptr || !is_directory(d->root)) return DosStatus::path_not_found;
    auto text = normalized_label(label);
    if (!text) return DosStatus::other;
    if (!d->label.empty()) {
        // A label given with the mapping lives in the table; the root keeps a copy if it can.
        d->label = *text;
        (void)host::set_xattr({-1, d->root.c_str()}, kLabelAttribute, *text);
        // A failed copy does not matter here, since volume_label looks in the table first.
        return DosStatus::ok;
    }
    // Here the attribute is the only place the label is kept, so a failure has to be reported. The
    // table's label stays empty, or volume_label would stop reading the attribute.
    if (!host::set_xattr({-1, d->root.c_str()}, kLabelAttribute, *text)) {
        return host::xattr_unsupported_errno(errno) ? DosStatus::other : status_from_last_error();
    }
    return DosStatus::ok;
}

bool Drives::directory_in_use(const std::string& host_path) const {
    struct stat target {};
    // Directories are compared by device and inode, so one reached through a symbolic link or
    // another spelling is recognised. The process's own working directory counts as in use, and so
    // do the root and current directory of each drive. A directory that cannot be looked up is not
    // in use.
    if (stat(host_path.c_str(), &target) != 0) return false;
    struct stat st {};
    if (stat(".", &st) == 0 && same_inode(st, target)) return true;
    for (const auto& d : drives_) {
        if (!d) continue;
        if (stat(d->root.c_str(), &st) == 0 && same_inode(st, target)) return true;
        if (stat(d->host_cwd.c_str(), &st) == 0 && same_inode(st, target)) return true;
    }
    return false;
}

bool Drives::holds_drive_root(const std::string& host_path) const {
    for (const auto& d : drives_) {
        // Compares paths, not inodes, and finds a root deeper in the tree, where directory_in_use
        // looks only at the directory itself.
        if (d && host::is_within(d->root, host_path)) return true;
    }
    return false;
}

void Drives::directory_renamed(const std::string& old_host_path, const std::string& new_host_path) {
    for (auto& d : drives_) {
        // To be called once the rename is done, because dos_path_below reads the directories at
        // their new place. Only current directories are adjusted, not the roots.
        if (!d || !host::is_within(d->host_cwd, old_host_path) || old_host_path == "/") continue;
        // With /w/a renamed to /w/b, the current directory /w/a/x becomes "/w/b" plus "/x".
        d->host_cwd = new_host_path + d->host_cwd.substr(old_host_path.size());
        // The DOS path is worked out again, as the new host name may be seen under another DOS
        // name. If that fails the drive goes back to its root, and the host path is reset with it
        // so that the two still name the same directory.
        d->dos_cwd = dos_path_below(*d, d->host_cwd).value_or("\\");
        if (d->dos_cwd == "\\") d->host_cwd = d->root;
    }
}

}  // namespace tuvo::platform
