// The 8.3 view of one host directory: every entry's host name and the DOS name
// it is seen under. A host name that upper-cases to a valid 8.3 name no other
// entry folds to is seen under that name; every other one under an alias. Alias
// clashes are settled in a fixed order (by candidate, then host name), so an
// alias depends only on its host name and the names it clashes with.
//
// Building the view reads the directory once and touches no entry's inode.
// A temporary file that a killed TUVO left behind (see safe_output.h) is part
// of the view like any file, so that the user can see it and delete it.
#pragma once

#include <dirent.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_names.h"
#include "platform/result.h"

namespace tuvo::platform {

// The kind of an entry as the directory itself reports it (without a stat).
enum class EntryKind : std::uint8_t { unknown, file, directory, symlink, special };

class DirectoryNames {
  public:
    struct Entry {
        std::string_view host_name;
        DosName dos_name;
        EntryKind kind;
    };

    // Reads the host directory and maps every entry (not "." and "..") to its DOS name.
    static Result<DirectoryNames> read(const std::string& host_directory);
    // The same from an open directory, which stays open and is read from its start.
    static Result<DirectoryNames> read(int directory_fd);
    // The view of a list of host names, as if they made up a directory.
    static DirectoryNames from_host_names(const std::vector<std::string>& host_names);

    std::size_t size() const { return entries_.size(); }
    // The entry at `index`, in directory order.
    Entry entry(std::size_t index) const;
    // The entry a DOS name finds: the one seen under it, else a case-insensitive match among
    // names that clash (the exact host name first, then the lower-case one, then byte order).
    std::optional<std::size_t> find(const DosName& name) const;
    // The entry with this exact host name.
    std::optional<std::size_t> find_host_name(std::string_view host_name) const;

  private:
    struct Stored {
        std::uint32_t name_offset;
        std::uint32_t name_length;
        DosName dos_name;
        EntryKind kind;
        bool seen_directly;
    };
    // Reads and closes an open directory stream (null: the error in errno).
    static Result<DirectoryNames> read_directory(DIR* dir);
    void add(std::string_view host_name, EntryKind kind);
    void assign_names();
    std::string_view host_name_of(const Stored& stored) const;

    std::string names_;  // every host name, one after the other
    std::vector<Stored> entries_;
};

// The host name a DOS name finds in a host directory (as DirectoryNames::find, but without
// mapping the whole directory when the DOS name holds no "~"); nothing when none does.
// When is_link is given, it says whether the entry found is a symbolic link, where the
// search has learnt that on its way (and stays empty where it has not).
Result<std::optional<std::string>> find_host_name(const std::string& host_directory,
                                                  const DosName& name,
                                                  std::optional<bool>* is_link = nullptr);

// The host name of an entry spelled as the DOS name is, or in lower case, when one exists:
// the first answer find_host_name looks for, at the cost of a look at one or two entries.
// is_link then says whether the entry is a symbolic link.
std::optional<std::string> find_spelled_host_name(const std::string& host_directory,
                                                  const DosName& name, bool& is_link);

}  // namespace tuvo::platform
