// DOS attributes on Linux: permissions, dot names and the user.DOSATTRIB attribute.
#include "platform/attributes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/host_io.h"
#include "platform/stored_attributes.h"

namespace tuvo::platform {

namespace stored {
namespace {

// This is the mask store_bits hands to encode. Bits of an existing word outside it (0x37 in all)
// belong to other users of the attribute and are carried over unchanged.
constexpr std::uint32_t kManagedBits = attribute::kReadOnly | attribute::kHidden |
                                       attribute::kSystem | attribute::kDirectory |
                                       attribute::kArchive;
constexpr std::size_t kBinaryWordOffset = 12;

// The caller must have checked that four bytes stand at offset; is_binary does so for decode.
// Going through unsigned char keeps a byte such as F0h from being sign-extended over the higher
// bits.
std::uint32_t little_endian_32(std::string_view bytes, std::size_t offset) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i)
        word |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i]))
                << (8 * i);
    return word;
}

// Bytes 2 and 3 hold the version, low byte first. The zero first byte tells this form from the
// text form, which starts with the character '0'. The size test makes the word at bytes 12 to 15
// readable.
bool is_binary(std::string_view value) {
    if (value.size() < kBinaryWordOffset + 4 || value[0] != '\0') return false;
    unsigned version = static_cast<unsigned char>(value[2]) |
                       (static_cast<unsigned>(static_cast<unsigned char>(value[3])) << 8);
    return version == 4 || version == 5;
}

}  // namespace

DosAttrib decode(std::string_view value) {
    if (is_binary(value)) return {Form::binary, little_endian_32(value, kBinaryWordOffset)};
    if (!value.empty() && value.back() == '\0') value.remove_suffix(1);
    // After "0x" there is room for one to eight hex digits, so the word built below cannot
    // overflow 32 bits. "0x20" gives 20h; a bare "0x" or "20" is refused.
    if (value.size() < 3 || value.size() > 10 || value[0] != '0' ||
        (value[1] != 'x' && value[1] != 'X')) {
        return {};
    }
    std::uint32_t word = 0;
    for (char ch : value.substr(2)) {
        int digit = (ch >= '0' && ch <= '9')   ? ch - '0'
                    : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                    : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                               : -1;
        if (digit < 0) return {};
        word = (word << 4) | static_cast<std::uint32_t>(digit);
    }
    return {Form::text, word};
}

// Bits under the mask come from `bits`, the others from the old word: old "0x820", bits 02h and
// mask 37h give 800h | 02h, written as "0x802". A missing old value counts as an empty text word.
// A value decode cannot read yields nothing, so callers leave it in place instead of overwriting
// it.
std::optional<std::string> encode(std::optional<std::string_view> old_value, std::uint32_t bits,
                                  std::uint32_t mask) {
    DosAttrib old = old_value ? decode(*old_value) : DosAttrib{Form::text, 0};
    if (old.form == Form::unknown) return std::nullopt;
    std::uint32_t word = (old.word & ~mask) | (bits & mask);
    if (old.form == Form::binary) {
        // The old value is copied whole and its word alone replaced, so the other fields of the
        // binary form survive.
        std::string value(*old_value);
        for (std::size_t i = 0; i < 4; ++i)
            value[kBinaryWordOffset + i] = static_cast<char>((word >> (8 * i)) & 0xFF);
        return value;
    }
    char text[16];
    std::snprintf(text, sizeof text, "0x%02x", static_cast<unsigned>(word));
    std::string value(text);
    // A terminator that the old text carried is put back, so the value keeps the shape its writer
    // gave it.
    if (old_value && !old_value->empty() && old_value->back() == '\0') value += '\0';
    return value;
}

// Modification time and size as text, such as "1700000000.000000005 42". store_bits saves it when
// A is cleared and attributes_of compares it as a string, so changing the format would make
// earlier records differ and A come back on unchanged files.
std::string archive_record(const struct stat& st) {
    char text[64];
    std::snprintf(text, sizeof text, "%lld.%09ld %llu", static_cast<long long>(st.st_mtim.tv_sec),
                  static_cast<long>(st.st_mtim.tv_nsec),
                  static_cast<unsigned long long>(st.st_size));
    return text;
}

// R and D come from the stat data, H from the name or the stored word, S and A from the stored
// word. Special files return with S before any extended attribute is read.
std::uint8_t attributes_of(const struct stat& st, host::XattrTarget target,
                           std::string_view host_name, bool outside_drive) {
    if (outside_drive) return attribute::kSystem;
    std::uint8_t bits = 0;
    if ((st.st_mode & S_IWUSR) == 0) bits |= attribute::kReadOnly;
    if (!host_name.empty() && host_name.front() == '.') bits |= attribute::kHidden;
    bool directory = S_ISDIR(st.st_mode);
    if (directory) {
        bits |= attribute::kDirectory;
    } else if (!S_ISREG(st.st_mode)) {
        return static_cast<std::uint8_t>(bits | attribute::kSystem);
    }
    std::string value;
    const bool empty_target = target.fd < 0 && target.path == nullptr && target.directory < 0;
    const host::XattrRead read =
        empty_target ? host::XattrRead::absent : host::get_xattr(target, kDosAttribName, value);
    // Without a usable attribute store A reads as clear. That differs from a store that works but
    // holds no value, where a file gets A below.
    if (read == host::XattrRead::unsupported || read == host::XattrRead::failed) return bits;
    DosAttrib stored = read == host::XattrRead::found ? decode(value) : DosAttrib{};
    if (stored.form == Form::unknown) {
        return directory ? bits : static_cast<std::uint8_t>(bits | attribute::kArchive);
    }
    // R and D in the stored word are mere mirrors and are ignored here; the permissions and file
    // type decide them.
    bits |= static_cast<std::uint8_t>(stored.word & (attribute::kHidden | attribute::kSystem));
    if (stored.word & attribute::kArchive) {
        bits |= attribute::kArchive;
    } else if (!directory) {
        std::string record;
        // A was cleared while the file had the recorded time and size; a difference now means it
        // changed since, so A is seen again. With no record A stays clear.
        if (host::get_xattr(target, kArchiveRecordName, record) == host::XattrRead::found &&
            record != archive_record(st)) {
            bits |= attribute::kArchive;
        }
    }
    return bits;
}

// A file without the attribute already reads with A set, so there is nothing to write. The same
// holds when the stored A is set.
void mark_written(host::XattrTarget target) {
    std::string value;
    if (host::get_xattr(target, kDosAttribName, value) != host::XattrRead::found) return;
    DosAttrib old = decode(value);
    if (old.form == Form::unknown || (old.word & attribute::kArchive)) return;
    if (auto updated = encode(value, attribute::kArchive, attribute::kArchive)) {
        // The A bit goes in before the record goes away. If the removal fails, the leftover record
        // does no harm, as attributes_of does not consult it while A is set.
        if (host::set_xattr(target, kDosAttribName, *updated)) {
            (void)host::remove_xattr(target, kArchiveRecordName);
        }
    }
}

}  // namespace stored

namespace {

// Writes the stored bits (H S A and the mirrored R and D) and the archive record.
DosStatus store_bits(const std::string& path, const struct stat& st, std::uint8_t bits) {
    host::XattrTarget target{-1, path.c_str()};
    std::string value;
    host::XattrRead read = host::get_xattr(target, stored::kDosAttribName, value);
    if (read == host::XattrRead::unsupported) return DosStatus::other;
    if (read == host::XattrRead::failed) return status_from_last_error();
    std::optional<std::string_view> old;
    // `old` is a view into `value`, which must stay untouched until encode has run.
    if (read == host::XattrRead::found) old = value;
    auto updated = stored::encode(old, bits, stored::kManagedBits);
    if (!updated) return DosStatus::other;
    if (!host::set_xattr(target, stored::kDosAttribName, *updated)) {
        return host::xattr_unsupported_errno(errno) ? DosStatus::other : status_from_last_error();
    }
    // A regular file whose A is being cleared gets a fresh record to detect later changes;
    // otherwise an old record is dropped. Setting extended attributes does not alter the
    // modification time, so `st` still describes the file.
    bool archive_kept = (bits & attribute::kArchive) == 0 && S_ISREG(st.st_mode);
    bool recorded = archive_kept ? host::set_xattr(target, stored::kArchiveRecordName,
                                                   stored::archive_record(st))
                                 : host::remove_xattr(target, stored::kArchiveRecordName);
    return recorded ? DosStatus::ok : status_from_last_error();
}

}  // namespace

namespace {

// An entry opened to have its attributes read and changed through one descriptor, reached
// through its held directory: nothing but the entry located is changed.
struct OpenedEntry {
    // The name in `path` contains this descriptor's number, so it is valid only while the
    // descriptor stays open.
    host::UniqueFd fd;
    std::string path;  // the descriptor's name under /proc, for the calls that want a path
    struct stat st {};
};

std::optional<OpenedEntry> open_entry(const Location& entry) {
    const auto at = entry.at();
    if (!at) return std::nullopt;
    OpenedEntry opened;
    // O_PATH needs no read permission on the file itself, but such a descriptor is refused by
    // fchmod and fsetxattr; hence the /proc path. Symbolic links are followed, so the target is
    // what gets changed.
    opened.fd = host::UniqueFd(openat(at->directory, at->name.c_str(), O_PATH | O_CLOEXEC));
    if (!opened.fd.valid() || fstat(opened.fd.get(), &opened.st) != 0) return std::nullopt;
    opened.path = "/proc/self/fd/" + std::to_string(opened.fd.get());
    return opened;
}

}  // namespace

Result<std::uint8_t> read_attributes(const Location& entry) {
    if (!entry.exists()) return DosStatus::other;
    const auto at = entry.at();
    if (!at) return DosStatus::other;
    const char* name = at->name.c_str();
    struct stat st {};
    if (fstatat(at->directory, name, &st, entry.outside_drive ? AT_SYMLINK_NOFOLLOW : 0) != 0) {
        // The name exists but following it failed, as with a dangling link: it is shown with S
        // alone instead of as missing.
        if (fstatat(at->directory, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return DosStatus::other;
        return static_cast<std::uint8_t>(attribute::kSystem);
    }
    const std::string path = entry.host_path();
    return stored::attributes_of(st, {-1, path.c_str(), at->directory, name}, entry.host_name,
                                 entry.outside_drive);
}

DosStatus write_attributes(const Location& entry, std::uint8_t attributes) {
    if (!entry.exists() || entry.outside_drive) return DosStatus::other;
    const auto opened = open_entry(entry);
    if (!opened) return DosStatus::other;
    const std::string& path = opened->path;
    const struct stat& st = opened->st;
    std::uint8_t current = stored::attributes_of(st, {-1, path.c_str()}, entry.host_name, false);
    bool special = !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
    bool dot_name = entry.host_name.front() == '.';

    DosStatus result = DosStatus::ok;
    std::uint8_t wanted = attributes & attribute::kChangeable;
    if (dot_name && (wanted & attribute::kHidden) == 0) result = DosStatus::other;
    // For ".rc" seen as 22h and asked to become 20h, `seen` is 22h again. No stored change
    // results, and the call reports other because the dot keeps H.
    std::uint8_t seen = dot_name ? static_cast<std::uint8_t>(wanted | attribute::kHidden) : wanted;
    constexpr std::uint8_t kStored = attribute::kHidden | attribute::kSystem | attribute::kArchive;
    std::uint8_t stored_change = static_cast<std::uint8_t>((current ^ seen) & kStored);
    if (special && stored_change != 0) {
        // A device, FIFO or socket keeps no stored attributes: it is always seen as S.
        result = DosStatus::other;
        stored_change = 0;
    }

    mode_t mode = st.st_mode & 07777;
    mode_t final_mode = mode;
    if (wanted & attribute::kReadOnly) {
        final_mode &= ~static_cast<mode_t>(0222);
    } else if (current & attribute::kReadOnly) {
        // Write permission is given back only to an entry that had R. With umask 022 mode 0444
        // becomes 0644, with 002 it becomes 0664. A writable file keeps its mode as it is.
        final_mode |= static_cast<mode_t>(S_IWUSR | (0022 & ~host::current_umask()));
    }
    if (stored_change != 0) {
        // Extended attributes of a file without owner write permission cannot be written.
        if ((mode & S_IWUSR) == 0 && chmod(path.c_str(), mode | S_IWUSR) != 0) {
            return status_from_last_error();
        }
        // D was masked out of `wanted`, so it is taken from the current attributes to keep the
        // stored mirror right for directories.
        std::uint8_t bits = static_cast<std::uint8_t>(wanted | (current & attribute::kDirectory));
        DosStatus stored_status = store_bits(path, st, bits);
        // A failure here is remembered, not returned, so that the permission change for R is still
        // carried out.
        if (stored_status != DosStatus::ok) result = stored_status;
        // Owner write was lent for the attribute calls and is taken back here when the mode is to
        // stay the same. If the mode changes, the chmod below sets the final one, which was
        // computed from the original mode.
        if ((mode & S_IWUSR) == 0 && final_mode == mode) {
            if (chmod(path.c_str(), mode) != 0) return status_from_last_error();
        }
    }
    if (final_mode != mode && chmod(path.c_str(), final_mode) != 0) {
        return status_from_last_error();
    }
    return result;
}

DosStatus mark_written(const Location& entry) {
    if (!entry.exists() || entry.outside_drive) return DosStatus::other;
    const auto opened = open_entry(entry);
    if (!opened) return DosStatus::other;
    // Directories and special files are left alone and still give ok. The outcome of the attribute
    // update is not reported either.
    if (S_ISREG(opened->st.st_mode)) stored::mark_written({-1, opened->path.c_str()});
    return DosStatus::ok;
}

bool network_shell_present() {
    // The value must be exactly "1"; an unset variable or any other text answers no.
    const char* value = std::getenv("TUVO_NETWORK");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace tuvo::platform
