// The selection of directory entries: the inclusion table by command number
// and the tests of the selection switches.
#include "system/selection.h"

#include <algorithm>
#include <cstring>

namespace tuvo {

namespace {

// Which special entries a command takes.
struct InclusionRule {
    CommandId command;
    bool directories;
    bool volume_label;
    bool dot_entries;
};

// Shorthand for a command that takes none of the three special kinds, so the rows that differ
// stand out in the table.
constexpr InclusionRule files_only(CommandId command) {
    return {command, false, false, false};
}

// One rule a command, in command-number order.
constexpr std::array<InclusionRule, kCommandCount> kInclusionRules{{
    files_only(CommandId::copy),
    files_only(CommandId::display),
    files_only(CommandId::print),
    files_only(CommandId::move_files),
    {CommandId::clear_attributes, true, false, false},
    {CommandId::set_attributes, true, false, false},
    files_only(CommandId::compare_files),
    files_only(CommandId::delete_files),
    files_only(CommandId::destroy_files),
    files_only(CommandId::edit_file),
    {CommandId::rename_files, true, true, false},
    files_only(CommandId::search_files),
    {CommandId::long_listing, true, true, true},
    {CommandId::short_listing, true, true, true},
    files_only(CommandId::compare_directories),
    files_only(CommandId::duplicates),
    files_only(CommandId::change_directory),
    files_only(CommandId::make_directory),
    files_only(CommandId::remove_directory),
    files_only(CommandId::tree),
    files_only(CommandId::make_volume_label),
    files_only(CommandId::change_drive),
    files_only(CommandId::free_space),
    files_only(CommandId::disk_information),
    files_only(CommandId::system_information),
    files_only(CommandId::ascii_table),
    files_only(CommandId::stored_commands),
    files_only(CommandId::command_file),
    files_only(CommandId::save_configuration),
    files_only(CommandId::evaluate),
    files_only(CommandId::help),
}};

// inclusion_rule finds a row by position alone and never looks at its command field, so a row out
// of place would silently give a command another one's rule. This check turns that into a compile
// error.
static_assert(in_command_order(kInclusionRules), "the rules are indexed by command number");

// Command numbers start at 1 and the array at 0, hence the subtraction: command number 3 reads row
// 2.
const InclusionRule& inclusion_rule(CommandId command) {
    return kInclusionRules[static_cast<std::size_t>(command_number(command) - 1)];
}

bool has_letter(const std::array<char, kAttributeWidth>& attributes, char letter) {
    return std::find(attributes.begin(), attributes.end(), letter) != attributes.end();
}

// Compares fixed-width fields that have no terminating zero, so the width is passed in; the sign
// of the result gives the order.
int compare(const char* a, const char* b, std::size_t width) {
    return std::memcmp(a, b, width);
}

// One routine serves both ends of the window. With side 1 a record below the bound is outside;
// with side -1 the sign flips and a record above it is outside. This relies on dates and times
// being encoded so that byte order is time order.
bool outside_window(const DirectoryRecord& record, const DateBound& bound, int side) {
    if (!bound.given) return false;
    const int by_date = compare(record.date.data(), bound.date.data(), kDateWidth) * side;
    if (by_date < 0) return true;
    // The time matters only on the bound's own date. Without a time, every record of that date is
    // inside; with one, a record of exactly that time compares as 0 and is inside too.
    if (by_date > 0 || !bound.has_time) return false;
    return compare(record.time.data(), bound.time.data(), kTimeWidth) * side < 0;
}

bool passes_filter(std::string_view field, const NameFilter& filter) {
    switch (filter.kind) {
        case FilterKind::none:
            return true;
        case FilterKind::contains:
            return filter_matches(field, filter.pattern);
        case FilterKind::excludes:
            return !filter_matches(field, filter.pattern);
    }
    // Reached only if kind holds a value outside the enumeration; the entry is then accepted, as
    // with no filter.
    return true;
}

}  // namespace

bool parse_date_bound(std::string_view typed_date, std::string_view typed_time, DateBound& bound) {
    // The result is built in a local and copied out at the end, so the caller's bound is unchanged
    // whenever the function returns false.
    DateBound parsed;
    if (!encode_typed_date(typed_date, parsed.date)) return false;
    parsed.given = true;
    // A time field that is empty or all blanks means no time was typed. Anything else must be
    // exactly kTimeWidth digits, so a partly filled field makes the whole bound fail.
    if (!typed_time.empty() && typed_time.find_first_not_of(' ') != std::string_view::npos) {
        if (typed_time.size() != kTimeWidth ||
            !std::all_of(typed_time.begin(), typed_time.end(),
                         [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        parsed.has_time = true;
        std::copy(typed_time.begin(), typed_time.end(), parsed.time.begin());
    }
    bound = parsed;
    return true;
}

bool filter_matches(std::string_view field, std::string_view pattern) {
    // A pattern longer than the field can't occur in it. After this, the loop condition keeps
    // start + i inside the field: a 3-character pattern in an 8-character field is tried at starts
    // 0 to 5. An empty pattern matches at once.
    if (pattern.size() > field.size()) return false;
    for (std::size_t start = 0; start + pattern.size() <= field.size(); ++start) {
        bool match = true;
        // For pattern "B?D" and field "ABCD    ", start 0 fails on A against B; start 1 matches B,
        // lets "?" stand for C, and matches D.
        for (std::size_t i = 0; i < pattern.size() && match; ++i)
            match = pattern[i] == '?' || pattern[i] == field[start + i];
        if (match) return true;
    }
    return false;
}

// Every test can only reject, so an entry must pass them all and their order does not affect the
// result. The kind is decided last, from the same attribute letters that were checked against the
// inclusion rule.
std::optional<char> select_entry(std::string_view name_and_extension, const DirectoryRecord& record,
                                 CommandId command, const SelectionCriteria& criteria) {
    const InclusionRule& rule = inclusion_rule(command);
    const bool directory = has_letter(record.attributes, 'D');
    const bool label = has_letter(record.attributes, 'V');
    // Only the first character is examined, which covers both "." and ".." without comparing whole
    // names.
    const bool dot_entry = !name_and_extension.empty() && name_and_extension[0] == '.';
    if (directory && !rule.directories) return std::nullopt;
    if (label && !rule.volume_label) return std::nullopt;
    if (dot_entry && !rule.dot_entries) return std::nullopt;

    // A criterion of 0 means that the switch was not given; it must be tested first, or 0 would be
    // searched for as a letter.
    if (criteria.must_be_set != 0 && !has_letter(record.attributes, criteria.must_be_set))
        return std::nullopt;
    if (criteria.must_be_clear != 0 && has_letter(record.attributes, criteria.must_be_clear))
        return std::nullopt;

    if (outside_window(record, criteria.after, 1)) return std::nullopt;
    if (outside_window(record, criteria.before, -1)) return std::nullopt;

    // The fixed layout puts the name in characters 0 to 7 and the extension in 8 to 10. A shorter
    // text gives an empty extension, which also avoids substr throwing for a start past the end; a
    // non-empty "contains" pattern then fails and an "excludes" one passes.
    const std::string_view name_field = name_and_extension.substr(0, 8);
    const std::string_view extension_field =
        name_and_extension.size() > 8 ? name_and_extension.substr(8, 3) : std::string_view{};
    if (!passes_filter(name_field, criteria.name_filter)) return std::nullopt;
    if (!passes_filter(extension_field, criteria.extension_filter)) return std::nullopt;

    // An entry carrying both letters is reported as a directory, because that is tested first.
    if (directory) return kKindDirectory;
    if (label) return kKindLabel;
    return kKindFile;
}

}  // namespace tuvo
