// The drive services over the platform layer's drive table, directory search
// and files.
#include "system/drive_services.h"

#include <array>

#include "platform/dir_search.h"
#include "platform/dos_file.h"
#include "platform/file_ops.h"
#include "platform/location.h"

namespace tuvo {

namespace {

// Callers give names as 11 blank-padded characters; these are converted to platform names, and
// platform failures come back as false or an empty optional. A record search is started in its
// constructor and then drained by its two next functions, which share one position. An append file
// must be opened before it is written: opening finds the end of the real text, cuts the file there
// and keeps that offset, which each successful write moves on.
constexpr char kEndOfFile = 26;
// Both the buffer size and the most that one step of the backward scan reads.
constexpr std::size_t kTailBlock = 512;

// Puts the dot between name and extension and keeps the padding: "REPORT  TXT" becomes "REPORT
// .TXT". Any length other than 11 is refused before the substrings are taken.
std::optional<platform::DosName> dos_name_of(std::string_view name11) {
    if (name11.size() != 11) return std::nullopt;
    std::string normalized(name11.substr(0, 8));
    normalized += '.';
    normalized += name11.substr(8, 3);
    return platform::DosName::from_normalized(normalized);
}

// Keeps the size twice, encoded for the record's size field and as the exact byte count. Date and
// time come from the entry's local time.
DirectoryRecord record_of(const platform::DirEntry& entry) {
    DirectoryRecord record;
    record.attribute_bits = entry.attributes;
    record.attributes = attribute_letters(entry.attributes);
    record.date = encode_date(entry.local.year, entry.local.month, entry.local.day);
    record.time = encode_time(entry.local.hour, entry.local.minute);
    record.size = encode_size(entry.size);
    record.bytes = entry.size;
    return record;
}

// The size of a file without the end-of-file marks (Ctrl-Z, NUL) at its end.
std::optional<std::uint64_t> size_without_end_marks(const platform::DosFile& file) {
    const platform::Result<std::uint64_t> size = file.size();
    if (!size) return std::nullopt;
    std::uint64_t end = *size;
    std::array<char, kTailBlock> block{};
    while (end > 0) {
        // A 1000-byte file is read from 488 first; if those 512 bytes are all marks, the next
        // round reads the remaining 488 from 0.
        const std::uint64_t start = end > kTailBlock ? end - kTailBlock : 0;
        const std::size_t length = static_cast<std::size_t>(end - start);
        const platform::Result<std::size_t> read =
            file.read_at(start, std::span<char>(block.data(), length));
        // A short read counts as failure, because the rest of the buffer would not hold this
        // block's bytes and could misplace the end.
        if (!read || *read != length) return std::nullopt;
        while (end > start) {
            const char c = block[static_cast<std::size_t>(end - start - 1)];
            // The scan stops at the last byte that is no mark, so marks further inside the text
            // stay.
            if (c != kEndOfFile && c != '\0') return end;
            --end;
        }
    }
    // Reached with 0 when the file is empty or holds nothing but marks.
    return end;
}

}  // namespace

bool make_directory(platform::Drives& drives, char drive, std::string_view path) {
    platform::Result<platform::Location> location = platform::locate(drives, drive, path);
    if (!location || location->exists()) return false;
    return platform::make_directory(*location) == platform::DosStatus::ok;
}

// The search stays empty when the pattern does not parse or the search cannot start; both next
// functions then report the end at once, just as for no match.
struct RecordSearch::Impl {
    std::optional<platform::DirectorySearch> search;
};

RecordSearch::RecordSearch(platform::Drives& drives, char drive, std::string_view pattern11,
                           platform::EntryDetail detail)
    : impl_(std::make_unique<Impl>()) {
    const std::optional<platform::DosPattern> pattern = platform::DosPattern::parse(pattern11);
    if (!pattern) return;
    platform::Result<platform::DirectorySearch> started =
        platform::DirectorySearch::start(drives, drive, "", *pattern, detail);
    if (started) impl_->search.emplace(std::move(started).value());
}

// Defined here, where Impl is complete, because the unique_ptr needs the full type to delete it.
RecordSearch::~RecordSearch() = default;

std::optional<DirectoryHit> RecordSearch::next() {
    if (!impl_->search) return std::nullopt;
    const std::optional<platform::DirEntry> entry = impl_->search->next();
    if (!entry) return std::nullopt;
    return DirectoryHit{
        std::string(entry->name.chars()), record_of(*entry),
        platform::ListedName{entry->host_name, entry->outside_drive, entry->regular}};
}

// Advances the same search as next(), so mixing the two calls continues through the directory
// instead of starting again.
std::optional<std::string> RecordSearch::next_file_name() {
    if (!impl_->search) return std::nullopt;
    const std::optional<platform::DosName> name = impl_->search->next_file_name();
    if (!name) return std::nullopt;
    return std::string(name->chars());
}

// The offset is where the next write goes; after opening it equals the file's trimmed length.
struct AppendFile::Impl {
    platform::DosFile file;
    std::uint64_t offset = 0;
};

AppendFile::AppendFile() = default;
AppendFile::~AppendFile() {
    close();
}
AppendFile::AppendFile(AppendFile&&) noexcept = default;
AppendFile& AppendFile::operator=(AppendFile&&) noexcept = default;

// Closes a file already open first, and sets impl_ only after the last step succeeds, so a failed
// call leaves the object closed.
bool AppendFile::open(platform::Drives& drives, char drive, std::string_view name11) {
    close();
    const std::optional<platform::DosName> name = dos_name_of(name11);
    if (!name) return false;
    const platform::Result<platform::DosDirectory> directory = drives.resolve_directory(drive, "");
    if (!directory) return false;
    platform::Result<platform::Location> location = platform::locate_in(drives, *directory, *name);
    if (!location) return false;
    auto opened = location->exists() ? platform::DosFile::open_for_writing(*location)
                                     : platform::DosFile::create(*location);
    if (!opened) return false;
    auto impl = std::make_unique<Impl>();
    impl->file = std::move(opened).value();
    const std::optional<std::uint64_t> end = size_without_end_marks(impl->file);
    // The marks are cut off now, not merely overwritten later: new text shorter than the run of
    // marks would otherwise leave some behind it.
    if (!end || impl->file.set_size(*end) != platform::DosStatus::ok) {
        (void)impl->file.close();
        return false;
    }
    impl->offset = *end;
    impl_ = std::move(impl);
    return true;
}

bool AppendFile::is_open() const {
    return impl_ != nullptr;
}

bool AppendFile::write(std::string_view bytes) {
    if (!impl_) return false;
    if (impl_->file.write_at(impl_->offset, std::span<const char>(bytes.data(), bytes.size())) !=
        platform::DosStatus::ok)
        return false;
    // Moves on only after success, so a write following a failed one starts at the same place.
    impl_->offset += bytes.size();
    return true;
}

// May be called repeatedly or without an open file; the destructor and open() rely on that.
void AppendFile::close() {
    if (!impl_) return;
    (void)impl_->file.close();
    impl_.reset();
}

}  // namespace tuvo
