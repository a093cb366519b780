// DOS 8.3 names as TUVO handles them: the 11-character name (8 + 3, blank
// padded), its 12-character normalized form ("NAME    .EXT") and its plain form
// ("NAME.EXT"); search patterns with "?"; the stable alias under which a host
// name that is no valid 8.3 name is seen; and the host name chosen for a file
// TUVO creates.
//
// DOS names are code page 437 text. The DOS name characters are the capital
// letters (A-Z and the code page's own: Ç Ü É Ä Å Æ Ö Ñ Γ Σ Φ Θ Ω), the digits and
// !#$%&'()-@^_`{}~. Host names are UTF-8: `café.txt` is seen as CAFÉ.TXT, and
// CAFÉ.TXT is spelled café.txt or CAFÉ.TXT on the host. A host name with a
// character whose capital the code page lacks (à, ß, ÿ, Cyrillic) or with bytes
// that are not UTF-8 is seen under an alias, and aliases hold ASCII only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tuvo::platform {

// Whether a code page 437 character may appear in a DOS name (capital letters only).
bool is_dos_name_char(char ch);

// A DOS file name in the fixed 8 + 3 layout, blank padded, in capitals.
class DosName {
  public:
    DosName();  // all blanks

    // Parses "NAME.EXT" (any case; a final "." means no extension); nothing when invalid.
    static std::optional<DosName> parse(std::string_view plain);
    // The entry "." or ".." of a directory.
    static DosName dot();
    static DosName dot_dot();
    // A volume label: "WORK.24" in 8.3 form, otherwise the first 8 characters and the next 3.
    static DosName from_label(std::string_view label);
    // The 12-character form "NAME    .EXT" (any case); nothing when it has no "." at position 9.
    static std::optional<DosName> from_normalized(std::string_view normalized);

    // The 11 characters, name then extension.
    std::string_view chars() const { return {chars_.data(), chars_.size()}; }
    std::string_view base() const { return {chars_.data(), 8}; }
    std::string_view extension() const { return {chars_.data() + 8, 3}; }
    // "NAME    .EXT".
    std::string normalized() const;
    // "NAME.EXT" ("NAME" without an extension).
    std::string plain() const;
    // Whether this is "." or "..".
    bool is_dot_entry() const { return chars_[0] == '.'; }

    friend bool operator==(const DosName&, const DosName&) = default;

  private:
    friend class AliasMaker;
    std::array<char, 11> chars_;
};

// An 11-character search pattern: "?" matches any character, a blank included.
class DosPattern {
  public:
    DosPattern();  // "???????????": everything

    // From the 12-character "NAME????.EXT" or the 11-character form (any case).
    static std::optional<DosPattern> parse(std::string_view pattern);

    // Whether a name matches position by position.
    bool matches(const DosName& name) const;
    std::string_view chars() const { return {chars_.data(), chars_.size()}; }

  private:
    std::array<char, 11> chars_;
};

// The DOS name a host name is seen under directly: its upper-case form in code page 437
// when that is a valid 8.3 name (no leading or final "."); nothing when the name needs an
// alias.
std::optional<DosName> direct_dos_name(std::string_view host_name);

// A DOS name as a host name (UTF-8): in capitals, or in small letters.
std::string host_spelling(const DosName& name, bool small_letters);

// The alias candidates of one host name: up to 5 DOS characters of the base, "~", two
// characters from a hash of the whole name, up to 3 characters of the last extension.
// Later attempts (for clashes) trade base characters for hash characters.
class AliasMaker {
  public:
    explicit AliasMaker(std::string_view host_name);
    // The candidate number `attempt` (0 first).
    DosName candidate(unsigned attempt) const;

  private:
    std::array<char, 5> base_;
    std::array<char, 3> extension_;
    std::uint8_t base_length_ = 0;
    std::uint8_t extension_length_ = 0;
    std::uint64_t hash_ = 0;
};

// The alias candidate number `attempt` of a host name.
DosName alias_candidate(std::string_view host_name, unsigned attempt);

// The source of a copy, move or rename, for choosing the new host name.
struct SourceName {
    std::string_view host_name;
    DosName dos_name;
};

// The host name for a new entry named `name`: the source's host name when the DOS name is
// kept; otherwise the DOS name in small letters when the source's host name has no
// capitals, else (and without a source) in capitals; in UTF-8 either way.
std::string choose_host_name(const DosName& name, const SourceName* source);

}  // namespace tuvo::platform
