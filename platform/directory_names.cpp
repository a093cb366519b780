// Building the 8.3 view: one pass over the directory, then name assignment with
// one flat hash table keyed by the 11 name characters, so that mapping even a
// directory of 100,000 long names costs about as much as reading it.
#include "platform/directory_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/host_io.h"

namespace tuvo::platform {
namespace {

// The 11 characters of a DOS name packed into two integers, in byte order: comparing
// keys compares names.
struct NameKey {
    std::uint64_t head = 0;
    std::uint32_t tail = 0;
    explicit NameKey(const DosName& name) {
        std::string_view chars = name.chars();
        for (std::size_t i = 0; i < 8; ++i)
            head = (head << 8) | static_cast<unsigned char>(chars[i]);
        for (std::size_t i = 8; i < 11; ++i)
            tail = (tail << 8) | static_cast<unsigned char>(chars[i]);
    }
    auto operator<=>(const NameKey&) const = default;
};

// What the entries of a directory claim of each DOS name: seen directly (or folded to it),
// wanted as a first alias candidate, or taken by a later candidate. Open addressing with
// 16-byte slots, so that a huge directory's table stays small.
class NameClaims {
  public:
    enum Claim : std::uint32_t {
        used = 1U << 24,
        direct_one = 1U << 25,   // one entry folds to the name
        direct_more = 1U << 26,  // several do
        first_one = 1U << 27,    // one alias's first candidate
        first_more = 1U << 28,   // several aliases'
        probed = 1U << 29,       // taken by a later candidate
    };
    explicit NameClaims(std::size_t expected) {
        std::size_t capacity = 16;
        while (capacity < expected * 2)
            capacity *= 2;
        slots_.resize(capacity);
        mask_ = capacity - 1;
    }
    // Adds a claim: a second direct or first claim marks the name as claimed several times.
    void add(const DosName& name, Claim claim) {
        std::uint32_t& flags = slot(NameKey(name)).flags;
        if (claim == direct_one && (flags & (direct_one | direct_more))) claim = direct_more;
        if (claim == first_one && (flags & (first_one | first_more))) claim = first_more;
        flags |= claim;
    }
    std::uint32_t claims(const DosName& name) const {
        NameKey key(name);
        for (std::size_t i = index_of(key);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if ((s.flags & used) == 0) return 0;
            if (s.head == key.head && (s.flags & 0xFFFFFF) == key.tail) return s.flags;
        }
    }
    // Claims the name as a later candidate when nothing claims it yet.
    bool take_if_free(const DosName& name) {
        std::uint32_t& flags = slot(NameKey(name)).flags;
        if (flags & ~(used | 0xFFFFFFU)) return false;
        flags |= probed;
        return true;
    }

  private:
    struct Slot {
        std::uint64_t head = 0;
        std::uint32_t flags = 0;  // the low 24 bits hold the key's tail
    };
    Slot& slot(const NameKey& key) {
        for (std::size_t i = index_of(key);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if ((s.flags & used) == 0) {
                s.head = key.head;
                s.flags = used | key.tail;
                return s;
            }
            if (s.head == key.head && (s.flags & 0xFFFFFF) == key.tail) return s;
        }
    }
    std::size_t index_of(const NameKey& key) const {
        std::uint64_t h =
            (key.head ^ (static_cast<std::uint64_t>(key.tail) << 40) ^ (key.head >> 23)) *
            0x9E3779B97F4A7C15ULL;
        return static_cast<std::size_t>(h >> 32) & mask_;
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

Result<DirectoryNames> DirectoryNames::read(const std::string& host_directory) {
    return read_directory(opendir(host_directory.c_str()));
}

Result<DirectoryNames> DirectoryNames::read(int directory_fd) {
    const int own = fcntl(directory_fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return status_from_last_error();
    DIR* dir = fdopendir(own);
    if (dir == nullptr) {
        const DosStatus status = status_from_last_error();
        close(own);
        return status;
    }
    rewinddir(dir);
    return read_directory(dir);
}

Result<DirectoryNames> DirectoryNames::read_directory(DIR* dir) {
    if (dir == nullptr) return status_from_last_error();
    DirectoryNames names;
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        if (is_dot_or_dot_dot(entry->d_name)) continue;
        std::string_view name(entry->d_name);
        names.add(name, kind_of(entry->d_type));
    }
    const int error = errno;
    closedir(dir);
    if (error != 0) return status_from_errno(error);
    names.assign_names();
    return names;
}

DirectoryNames DirectoryNames::from_host_names(const std::vector<std::string>& host_names) {
    DirectoryNames names;
    for (const auto& name : host_names) {
        names.add(name, EntryKind::unknown);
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
    NameClaims claims(entries_.size() * 2);
    std::vector<std::uint8_t> has_direct(entries_.size(), 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (auto name = direct_dos_name(host_name_of(entries_[i]))) {
            entries_[i].dos_name = *name;
            has_direct[i] = 1;
            claims.add(*name, NameClaims::direct_one);
        }
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Stored& stored = entries_[i];
        if (has_direct[i] && (claims.claims(stored.dos_name) & NameClaims::direct_more) == 0) {
            stored.seen_directly = true;
            continue;
        }
        stored.dos_name = alias_candidate(host_name_of(stored), 0);
        claims.add(stored.dos_name, NameClaims::first_one);
    }

    // Aliases whose first candidate is taken are settled in a fixed order: by candidate,
    // then by host name. The first of a group keeps the candidate unless a real name holds
    // it; the others try further candidates that no name claims in any way.
    constexpr std::uint32_t kDirect = NameClaims::direct_one | NameClaims::direct_more;
    struct Pending {
        NameKey first_candidate;
        std::uint32_t index;
    };
    std::vector<Pending> pending;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Stored& stored = entries_[i];
        if (stored.seen_directly) continue;
        std::uint32_t claimed = claims.claims(stored.dos_name);
        if ((claimed & kDirect) != 0 || (claimed & NameClaims::first_more) != 0) {
            pending.push_back({NameKey(stored.dos_name), static_cast<std::uint32_t>(i)});
        }
    }
    if (pending.empty()) return;
    std::sort(pending.begin(), pending.end(), [&](const Pending& a, const Pending& b) {
        if (a.first_candidate != b.first_candidate) return a.first_candidate < b.first_candidate;
        return host_name_of(entries_[a.index]) < host_name_of(entries_[b.index]);
    });
    for (std::size_t i = 0; i < pending.size(); ++i) {
        Stored& stored = entries_[pending[i].index];
        bool first_of_group =
            i == 0 || pending[i - 1].first_candidate != pending[i].first_candidate;
        if (first_of_group && (claims.claims(stored.dos_name) & kDirect) == 0) continue;
        AliasMaker aliases(host_name_of(stored));
        for (unsigned attempt = 1;; ++attempt) {
            DosName candidate = aliases.candidate(attempt);
            if (claims.take_if_free(candidate)) {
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
    std::string exact = host_spelling(name, false);
    std::string lowered = host_spelling(name, true);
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
                                                  const DosName& name,
                                                  std::optional<bool>* is_link) {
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
    bool spelled_link = false;
    if (auto spelled = find_spelled_host_name(host_directory, name, spelled_link)) {
        if (is_link != nullptr) *is_link = spelled_link;
        return std::optional<std::string>{std::move(*spelled)};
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

std::optional<std::string> find_spelled_host_name(const std::string& host_directory,
                                                  const DosName& name, bool& is_link) {
    std::string exact = host_spelling(name, false);
    std::string lowered = host_spelling(name, true);
    for (std::string* candidate : {&exact, &lowered}) {
        struct stat st {};
        if (lstat(host::join(host_directory, *candidate).c_str(), &st) == 0) {
            is_link = S_ISLNK(st.st_mode);
            return std::move(*candidate);
        }
    }
    return std::nullopt;
}

}  // namespace tuvo::platform
