// Building the 8.3 view: one pass over the directory, then name assignment with
// flat hash tables keyed by the 11 name characters, so that a directory of
// 100,000 entries is mapped in a few tens of milliseconds.
#include "platform/directory_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "platform/host_io.h"

namespace tuvo::platform {
namespace {

constexpr std::string_view kTemporaryPrefix = ".tuvo-tmp-";

// A set of DOS names with a count for each, by open addressing.
class NameCounts {
  public:
    explicit NameCounts(std::size_t expected) {
        std::size_t capacity = 16;
        while (capacity < expected * 2)
            capacity *= 2;
        slots_.resize(capacity);
        mask_ = capacity - 1;
    }
    void add(const DosName& name) { ++slot(name).count; }
    std::uint32_t count(const DosName& name) const { return find(name); }
    bool contains(const DosName& name) const { return find(name) != 0; }

  private:
    struct Slot {
        DosName name;
        std::uint32_t count = 0;
    };
    static std::size_t hash(const DosName& name) {
        std::uint64_t h = 0xcbf29ce484222325ULL;
        for (char ch : name.chars()) {
            h ^= static_cast<unsigned char>(ch);
            h *= 0x100000001b3ULL;
        }
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
    Slot& slot(const DosName& name) {
        for (std::size_t i = hash(name) & mask_;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.count == 0) {
                s.name = name;
                return s;
            }
            if (s.name == name) return s;
        }
    }
    std::uint32_t find(const DosName& name) const {
        for (std::size_t i = hash(name) & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.count == 0) return 0;
            if (s.name == name) return s.count;
        }
    }
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

EntryKind kind_of(unsigned char d_type) {
    switch (d_type) {
        case DT_REG:
            return EntryKind::file;
        case DT_DIR:
            return EntryKind::directory;
        case DT_LNK:
            return EntryKind::symlink;
        case DT_UNKNOWN:
            return EntryKind::unknown;
        default:
            return EntryKind::special;
    }
}

bool is_dot_or_dot_dot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

std::string lower_case(std::string text) {
    for (char& ch : text) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return text;
}

// Among host names that fold to the same DOS name, the one a lookup finds.
bool preferred_over(std::string_view candidate, std::string_view current, const std::string& exact,
                    const std::string& lowered) {
    auto rank = [&](std::string_view name) {
        if (name == exact) return 0;
        if (name == lowered) return 1;
        return 2;
    };
    int a = rank(candidate), b = rank(current);
    return a != b ? a < b : candidate < current;
}

}  // namespace

bool is_temporary_name(std::string_view host_name) {
    return host_name.substr(0, kTemporaryPrefix.size()) == kTemporaryPrefix;
}

Result<DirectoryNames> DirectoryNames::read(const std::string& host_directory) {
    DIR* dir = opendir(host_directory.c_str());
    if (dir == nullptr) return status_from_last_error();
    DirectoryNames names;
    while (const dirent* entry = readdir(dir)) {
        if (is_dot_or_dot_dot(entry->d_name)) continue;
        std::string_view name(entry->d_name);
        if (is_temporary_name(name)) continue;
        names.add(name, kind_of(entry->d_type));
    }
    closedir(dir);
    names.assign_names();
    return names;
}

DirectoryNames DirectoryNames::from_host_names(const std::vector<std::string>& host_names) {
    DirectoryNames names;
    for (const auto& name : host_names) {
        if (!is_temporary_name(name)) names.add(name, EntryKind::unknown);
    }
    names.assign_names();
    return names;
}

void DirectoryNames::add(std::string_view host_name, EntryKind kind) {
    Stored stored{static_cast<std::uint32_t>(names_.size()),
                  static_cast<std::uint32_t>(host_name.size()), DosName(), kind, false};
    names_.append(host_name);
    entries_.push_back(stored);
}

std::string_view DirectoryNames::host_name_of(const Stored& stored) const {
    return std::string_view(names_).substr(stored.name_offset, stored.name_length);
}

void DirectoryNames::assign_names() {
    NameCounts direct(entries_.size());
    std::vector<std::uint8_t> has_direct(entries_.size(), 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (auto name = direct_dos_name(host_name_of(entries_[i]))) {
            entries_[i].dos_name = *name;
            has_direct[i] = 1;
            direct.add(*name);
        }
    }
    NameCounts first_candidates(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Stored& stored = entries_[i];
        if (has_direct[i] && direct.count(stored.dos_name) == 1) {
            stored.seen_directly = true;
            continue;
        }
        stored.dos_name = alias_candidate(host_name_of(stored), 0);
        first_candidates.add(stored.dos_name);
    }

    // Aliases whose first candidate is taken are settled in a fixed order: by candidate,
    // then by host name. The first of a group keeps the candidate unless a real name holds
    // it; the others try further candidates that no real name and no first candidate uses.
    struct Pending {
        DosName first_candidate;
        std::uint32_t index;
    };
    std::vector<Pending> pending;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Stored& stored = entries_[i];
        if (stored.seen_directly) continue;
        if (direct.contains(stored.dos_name) || first_candidates.count(stored.dos_name) > 1) {
            pending.push_back({stored.dos_name, static_cast<std::uint32_t>(i)});
        }
    }
    if (pending.empty()) return;
    std::sort(pending.begin(), pending.end(), [&](const Pending& a, const Pending& b) {
        int order = a.first_candidate.chars().compare(b.first_candidate.chars());
        if (order != 0) return order < 0;
        return host_name_of(entries_[a.index]) < host_name_of(entries_[b.index]);
    });
    NameCounts probed(pending.size());
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const DosName& first = pending[i].first_candidate;
        bool first_of_group = i == 0 || !(pending[i - 1].first_candidate == first);
        if (first_of_group && !direct.contains(first)) continue;
        Stored& stored = entries_[pending[i].index];
        std::string_view host_name = host_name_of(stored);
        for (unsigned attempt = 1;; ++attempt) {
            DosName candidate = alias_candidate(host_name, attempt);
            if (!direct.contains(candidate) && !first_candidates.contains(candidate) &&
                !probed.contains(candidate)) {
                probed.add(candidate);
                stored.dos_name = candidate;
                break;
            }
        }
    }
}

DirectoryNames::Entry DirectoryNames::entry(std::size_t index) const {
    const Stored& stored = entries_.at(index);
    return {host_name_of(stored), stored.dos_name, stored.kind};
}

std::optional<std::size_t> DirectoryNames::find(const DosName& name) const {
    // Aliases never equal a name some entry folds to, so a name is either seen under it by
    // one entry or is the folded name of a clashing group (or neither).
    std::optional<std::size_t> folded;
    std::string exact = name.plain();
    std::string lowered = lower_case(exact);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Stored& stored = entries_[i];
        if (stored.dos_name == name) return i;
        if (stored.seen_directly) continue;
        auto direct = direct_dos_name(host_name_of(stored));
        if (direct && *direct == name &&
            (!folded || preferred_over(host_name_of(stored), host_name_of(entries_[*folded]), exact,
                                       lowered))) {
            folded = i;
        }
    }
    return folded;
}

std::optional<std::size_t> DirectoryNames::find_host_name(std::string_view host_name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (host_name_of(entries_[i]) == host_name) return i;
    }
    return std::nullopt;
}

Result<std::optional<std::string>> find_host_name(const std::string& host_directory,
                                                  const DosName& name) {
    if (name.is_dot_entry()) return std::optional<std::string>{};
    if (name.chars().find('~') != std::string_view::npos) {
        auto names = DirectoryNames::read(host_directory);
        if (!names) return names.status();
        auto index = names->find(name);
        if (!index) return std::optional<std::string>{};
        return std::optional<std::string>{std::string(names->entry(*index).host_name)};
    }
    // Without "~" the name is no alias: it finds the host names that fold to it, and the
    // exact and lower-case spellings win over any other, so those are tried first.
    std::string exact = name.plain();
    std::string lowered = lower_case(exact);
    for (const std::string* candidate : {&exact, &lowered}) {
        if (host::entry_exists(host::join(host_directory, *candidate))) {
            return std::optional<std::string>{*candidate};
        }
    }
    DIR* dir = opendir(host_directory.c_str());
    if (dir == nullptr) return status_from_last_error();
    std::optional<std::string> found;
    while (const dirent* entry = readdir(dir)) {
        std::string_view host_name(entry->d_name);
        auto direct = direct_dos_name(host_name);
        if (direct && *direct == name && (!found || host_name < *found)) {
            found = std::string(host_name);
        }
    }
    closedir(dir);
    return found;
}

}  // namespace tuvo::platform
