// 8.3 names: parsing, the normalized and plain forms, patterns, and aliases.
// The alias hash is FNV-1a over the host name's bytes, so an alias is the same on
// every machine and in every run.
#include "platform/dos_names.h"

#include "platform/cp437.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdint>

namespace tuvo::platform {
namespace {

constexpr std::string_view kDosPunctuation = "!#$%&'()-@^_`{}~";
constexpr std::string_view kAliasDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// AliasMaker::candidate keeps 5 minus level base characters, so a level above 5 would make that
// unsigned difference wrap round.
constexpr unsigned kLastLevel = 5;  // "~" and 7 hash characters, no base characters
// The longest host name that can be an 8.3 name: 11 characters of two UTF-8 bytes and the dot.
constexpr std::size_t kLongestDirectName = 23;

std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (char ch : text) {
        // The cast keeps a byte from 0x80 up from being sign-extended where char is signed, which
        // would change the high bits of the hash and so the aliases.
        hash ^= static_cast<unsigned char>(ch);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// A well-spread hash for each attempt, from the name's hash.
std::uint64_t mix(std::uint64_t hash, unsigned attempt) {
    // The added 1 makes attempt 0 move the hash as well. The products wrap modulo 2 to the 64th,
    // which is defined for unsigned numbers and part of the mixing.
    std::uint64_t z = hash + 0x9e3779b97f4a7c15ULL * (attempt + 1ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Copies up to `limit` ASCII DOS characters of `text` (upper-cased) into `out`, skipping the
// rest: the bytes of a UTF-8 character never enter an alias.
std::uint8_t take_dos_chars(std::string_view text, std::size_t limit, char* out) {
    std::uint8_t taken = 0;
    for (char ch : text) {
        if (taken == limit) break;
        // This test comes before is_dos_name_char, which accepts code page 437 capitals from 0x80
        // up and could take a lone UTF-8 byte for one of them.
        if (static_cast<unsigned char>(ch) >= 0x80) continue;
        char up = upper(ch);
        if (is_dos_name_char(up)) out[taken++] = up;
    }
    return taken;
}

// Holds only the ASCII name characters, and no small letters, so callers pass a character through
// upper first; is_dos_name_char asks cp437 about the bytes from 0x80 up.
struct DosCharTable {
    bool valid[256] = {};
    constexpr DosCharTable() {
        for (char ch = 'A'; ch <= 'Z'; ++ch)
            valid[static_cast<unsigned char>(ch)] = true;
        for (char ch = '0'; ch <= '9'; ++ch)
            valid[static_cast<unsigned char>(ch)] = true;
        for (char ch : kDosPunctuation)
            valid[static_cast<unsigned char>(ch)] = true;
    }
};

// A host name's characters upper-cased into code page 437 bytes; nothing when one is
// not UTF-8 or upper-cases to a character beyond ASCII that is no capital of the code page.
std::optional<std::string> upper_cased_host_name(std::string_view host_name) {
    std::string text;
    std::size_t pos = 0;
    while (pos < host_name.size()) {
        const std::optional<char32_t> ch = cp437::next_utf8(host_name, pos);
        if (!ch) return std::nullopt;
        if (*ch < 0x80) {
            text.push_back(static_cast<char>(*ch));
            continue;
        }
        const std::optional<std::uint8_t> byte = cp437::from_unicode(cp437::to_capital(*ch));
        if (!byte || !cp437::is_capital(*byte)) return std::nullopt;
        text.push_back(static_cast<char>(*byte));
    }
    return text;
}

// Whether a host name holds a capital letter: A-Z or one of the code page's capitals.
bool has_capitals(std::string_view host_name) {
    std::size_t pos = 0;
    while (pos < host_name.size()) {
        const std::optional<char32_t> ch = cp437::next_utf8(host_name, pos);
        if (!ch) {
            // Unlike upper_cased_host_name, the scan goes on past bytes that are not UTF-8, so a
            // capital later in the name still counts.
            ++pos;
            continue;
        }
        if (cp437::to_small(*ch) != *ch) return true;
    }
    return false;
}
constexpr DosCharTable kDosChars;

}  // namespace

bool is_dos_name_char(char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    return kDosChars.valid[byte] || (byte >= 0x80 && cp437::is_capital(byte));
}

// The other builders write only the characters they have and rely on these blanks as padding,
// which operator== compares and plain cuts off.
DosName::DosName() {
    chars_.fill(' ');
}

std::optional<DosName> DosName::parse(std::string_view plain) {
    std::size_t dot = plain.find('.');
    std::string_view base = plain.substr(0, dot);
    std::string_view extension =
        dot == std::string_view::npos ? std::string_view{} : plain.substr(dot + 1);
    // With "A.B.C" the base is "A" and the extension "B.C", short enough to pass here and refused
    // by the next test. ".TXT", "." and ".." have an empty base and end here, so a parsed name
    // never starts with a dot and is never taken for a dot entry.
    if (base.empty() || base.size() > 8 || extension.size() > 3) return std::nullopt;
    if (extension.find('.') != std::string_view::npos) return std::nullopt;
    DosName name;
    for (std::size_t i = 0; i < base.size(); ++i) {
        char ch = upper(base[i]);
        if (!is_dos_name_char(ch)) return std::nullopt;
        name.chars_[i] = ch;
    }
    for (std::size_t i = 0; i < extension.size(); ++i) {
        char ch = upper(extension[i]);
        if (!is_dos_name_char(ch)) return std::nullopt;
        name.chars_[8 + i] = ch;
    }
    return name;
}

DosName DosName::dot() {
    DosName name;
    name.chars_[0] = '.';
    return name;
}

DosName DosName::dot_dot() {
    DosName name;
    name.chars_[0] = '.';
    name.chars_[1] = '.';
    return name;
}

// Nothing is refused here, only cut: "MYVOLUME123" becomes MYVOLUME and 123, but once there is a
// dot the base no longer runs over into the extension, so "LONGLABEL.A" becomes LONGLABE and A,
// and the ninth character is dropped.
DosName DosName::from_label(std::string_view label) {
    DosName name;
    std::size_t dot = label.find('.');
    std::string_view base = label.substr(0, dot);
    std::string_view extension;
    if (dot != std::string_view::npos) {
        extension = label.substr(dot + 1);
    } else if (base.size() > 8) {
        extension = base.substr(8);
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(base.size(), 8); ++i)
        name.chars_[i] = upper(base[i]);
    for (std::size_t i = 0; i < std::min<std::size_t>(extension.size(), 3); ++i)
        name.chars_[8 + i] = upper(extension[i]);
    return name;
}

std::optional<DosName> DosName::from_normalized(std::string_view normalized) {
    if (normalized.size() != 12 || normalized[8] != '.') return std::nullopt;
    DosName name;
    for (std::size_t i = 0; i < 8; ++i)
        name.chars_[i] = upper(normalized[i]);
    for (std::size_t i = 0; i < 3; ++i)
        name.chars_[8 + i] = upper(normalized[9 + i]);
    return name;
}

std::string DosName::normalized() const {
    std::string text(base());
    text += '.';
    text += extension();
    return text;
}

std::string DosName::plain() const {
    std::string_view b = base();
    std::string_view e = extension();
    // For an all-blank part find_last_not_of gives npos, and adding 1 wraps it to 0. The same sum
    // below makes a blank extension 0 long, so that no dot is written.
    std::string text(b.substr(0, b.find_last_not_of(' ') + 1));
    std::size_t extension_length = e.find_last_not_of(' ') + 1;
    if (extension_length > 0) {
        text += '.';
        text += e.substr(0, extension_length);
    }
    return text;
}

DosPattern::DosPattern() {
    chars_.fill('?');
}

// Both forms overwrite all 11 positions. An asterisk is not expanded: "*.*" is 3 characters long
// and gives nothing, so a caller must spread wildcards into question marks first.
std::optional<DosPattern> DosPattern::parse(std::string_view pattern) {
    DosPattern result;
    if (pattern.size() == 12 && pattern[8] == '.') {
        for (std::size_t i = 0; i < 8; ++i)
            result.chars_[i] = upper(pattern[i]);
        for (std::size_t i = 0; i < 3; ++i)
            result.chars_[8 + i] = upper(pattern[9 + i]);
        return result;
    }
    if (pattern.size() == 11) {
        for (std::size_t i = 0; i < 11; ++i)
            result.chars_[i] = upper(pattern[i]);
        return result;
    }
    return std::nullopt;
}

bool DosPattern::matches(const DosName& name) const {
    std::string_view chars = name.chars();
    for (std::size_t i = 0; i < 11; ++i) {
        if (chars_[i] != '?' && chars_[i] != chars[i]) return false;
    }
    return true;
}

std::optional<DosName> direct_dos_name(std::string_view host_name) {
    // A final dot is refused although parse would take it: "NAME." would otherwise be seen as
    // NAME, the same as a host file called "NAME". The length counts bytes, not characters.
    if (host_name.empty() || host_name.size() > kLongestDirectName || host_name.front() == '.' ||
        host_name.back() == '.') {
        return std::nullopt;
    }
    const bool ascii = std::all_of(host_name.begin(), host_name.end(),
                                   [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    if (ascii) return DosName::parse(host_name);
    const std::optional<std::string> upper_name = upper_cased_host_name(host_name);
    if (!upper_name) return std::nullopt;
    return DosName::parse(*upper_name);
}

std::string host_spelling(const DosName& name, bool small_letters) {
    std::string text;
    for (char ch : name.plain()) {
        char32_t glyph = cp437::to_unicode(static_cast<std::uint8_t>(ch));
        cp437::append_utf8(text, small_letters ? cp437::to_small(glyph) : glyph);
    }
    return text;
}

AliasMaker::AliasMaker(std::string_view host_name) : hash_(fnv1a(host_name)) {
    // Leading dots are skipped for the kept characters but still count in the hash. ".bashrc"
    // keeps BASHR and no extension; "archive.tar.gz" is split at its last dot and keeps ARCHI and
    // GZ. For a name of dots only, find_first_not_of gives npos, which min brings down to the
    // size, so substr gets a valid start and the stem is empty.
    std::string_view stem =
        host_name.substr(std::min(host_name.find_first_not_of('.'), host_name.size()));
    std::size_t dot = stem.rfind('.');
    std::string_view base = dot == std::string_view::npos ? stem : stem.substr(0, dot);
    std::string_view extension =
        dot == std::string_view::npos ? std::string_view{} : stem.substr(dot + 1);
    // The arrays are not filled beyond these lengths, so candidate must not read past them.
    base_length_ = take_dos_chars(base, base_.size(), base_.data());
    extension_length_ = take_dos_chars(extension, extension_.size(), extension_.data());
}

// Attempt 5 gives level 2: up to 3 base characters, the tilde and 4 hash characters, 8 at most.
// From attempt 14 on the level stays 5, with 7 hash characters and no base. The hash is mixed anew
// for each attempt, so attempts of one level can differ although they keep the same base
// characters.
DosName AliasMaker::candidate(unsigned attempt) const {
    // Attempts 0 and 1 use two hash characters, every further three attempts one more.
    unsigned level = attempt < 2 ? 0 : std::min(1 + (attempt - 2) / 3, kLastLevel);
    std::size_t base_chars = std::min<std::size_t>(base_length_, 5 - level);
    std::size_t hash_chars = 2 + level;
    DosName name;
    std::size_t at = 0;
    for (; at < base_chars; ++at)
        name.chars_[at] = base_[at];
    name.chars_[at++] = '~';
    std::uint64_t hash = mix(hash_, attempt);
    for (std::size_t i = 0; i < hash_chars; ++i) {
        name.chars_[at++] = kAliasDigits[hash % kAliasDigits.size()];
        hash /= kAliasDigits.size();
    }
    for (std::size_t i = 0; i < extension_length_; ++i)
        name.chars_[8 + i] = extension_[i];
    return name;
}

DosName alias_candidate(std::string_view host_name, unsigned attempt) {
    return AliasMaker(host_name).candidate(attempt);
}

std::string choose_host_name(const DosName& name, const SourceName* source) {
    // A source "ReadMe.txt" keeps that spelling under its own DOS name; as NOTES.TXT it becomes
    // "NOTES.TXT", while a source "readme.txt" gives "notes.txt".
    if (source != nullptr && source->dos_name == name) return std::string(source->host_name);
    return host_spelling(name, source != nullptr && !has_capitals(source->host_name));
}

}  // namespace tuvo::platform
