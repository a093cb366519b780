// The directories a pass over the file list works in, each read once for all its files, and
// the locations of the names looked up in them, held open relative to the drive's root.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/vocabulary/program_state.h"
#include "files/current_file.h"
#include "platform/directory_lookup.h"
#include "platform/location.h"

namespace tuvo {

// The 8.3 views of the directories a pass works in (its input and output
// directories), each read once for all the files of the pass.
class PassDirectories {
  public:
    // No directory is read until a name is looked up in it. With `carried`, the views that
    // earlier passes of the command read are taken from there and handed back at the end,
    // so that a directory every pass writes to (the output of many input specifications)
    // is read once for the command.
    explicit PassDirectories(ProgramState& state,
                             std::vector<platform::DirectoryLookup>* carried = nullptr)
        : state_(state), carried_(carried) {}
    PassDirectories(const PassDirectories&) = delete;
    PassDirectories& operator=(const PassDirectories&) = delete;
    ~PassDirectories();

    // Locates a 14-character name ("D:NAME    .EXT") in a directory of a drive.
    platform::Result<platform::Location> locate(char drive, std::string_view directory,
                                                std::string_view name14);
    // Locates the file of a list entry where the listing found it, without a look at the
    // disk; otherwise as locate().
    platform::Result<platform::Location> locate_listed(const CurrentFile& file);
    // Records an entry the pass has made, so that later lookups find it.
    void added(const platform::Location& entry);
    // The letters of the drives that exist, as the pass began.
    const std::string& drive_list();

  private:
    // A directory is read whole only once a name is missing from it or is an alias:
    // the names found at once (most inputs) cost one look each.
    struct Lookup {
        char drive;
        std::string directory;  // as the pass names it
        platform::DosDirectory resolved;
        std::optional<platform::DirectoryLookup> names;
        std::shared_ptr<const platform::DriveDirectory> handle;  // opened for the first listed file
    };
    static constexpr std::size_t kDirectories = 2;
    Lookup* lookup_of(char drive, std::string_view directory);
    platform::Result<platform::Location> locate_in_view(Lookup& lookup,
                                                        const platform::DosName& name);
    // The directory held open for the locations found in it.
    std::shared_ptr<const platform::DriveDirectory> held(Lookup& lookup);
    ProgramState& state_;
    std::vector<platform::DirectoryLookup>* carried_;
    std::vector<Lookup> lookups_;
    std::optional<std::string> drive_list_;
};

}  // namespace tuvo
