// Writing outputs so that a failure, a signal or a kill never leaves a damaged
// or half-written file under an output's name. A ReplacementFile is written
// without a name (O_TMPFILE) where the file system allows it, else under a
// temporary name beside the output (".tuvo-tmp-" and a unique tail, shown by
// the listings so that a leftover can be deleted); only when it is complete
// does it take the output's name: linked in for a new output (never over a
// name that appeared meanwhile), linked under a temporary name and renamed over
// an existing one. Abandoned, it vanishes and the old output stays byte for
// byte. An output named through a symbolic link is written at the link's
// target, and the link stays.
//
// Permissions are set before the first byte is written: a replaced output keeps
// its own mode, owner and group (where the process may set them); a new copy is
// owner-writable but never open to group or others where its input is not.
// An append is written the same way: the new file begins with the output's
// present bytes, cloned where the file system can and else copied while they
// are few enough (kLargestCopiedAppend), so that a kill in the middle leaves the
// old output exactly. A larger output is appended to in place under an
// AppendGuard, which cuts it back to its old size unless the append is kept.
// An output that receives the bytes of a more private input loses the group and
// other bits that input lacks. copy_metadata gives a copy what a Linux user expects of
// "cp -p" short of ownership, its DOS attributes following the copy rules (A
// set, not R, H or S); a file moved by copying keeps everything.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "platform/dos_file.h"
#include "platform/dos_names.h"
#include "platform/location.h"
#include "platform/result.h"

namespace tuvo::platform {

// How a new output's permissions follow its input (a replaced output keeps its own).
enum class NewOutput {
    copy,   // 0666 less the umask and less the group and other bits the input lacks, plus its
            // execute bits
    moved,  // the input's own mode, owner and group
};

class ReplacementFile {
  public:
    ReplacementFile(ReplacementFile&& other) noexcept;
    ReplacementFile& operator=(ReplacementFile&&) = delete;
    ~ReplacementFile();  // abandons an uncommitted file

    // Starts the replacement of `output` (an existing file, or a name still free: then the
    // host name follows choose_host_name with `source`); a new output's permissions follow
    // `input` as `kind` says (without an input: 0666 less the umask). access_denied when the
    // output is a directory, another non-file or a link that leads nowhere.
    static Result<ReplacementFile> begin(const Location& output, const SourceName* source = nullptr,
                                         const FileFacts* input = nullptr,
                                         NewOutput kind = NewOutput::copy);

    // Starts the replacement of an existing output that an append writes to: the new file
    // begins with the output's present bytes (`present`, open on it) and takes over its
    // extended attributes and times; the bytes are cloned where the file system can, else
    // copied (through `buffer` where the kernel cannot) when there are at most
    // kLargestCopiedAppend of them. not_same_device when they are to be neither cloned nor
    // copied, or no new file may be made beside the output: the append is then made in place.
    static Result<ReplacementFile> begin_append(const Location& output, const DosFile& present,
                                                std::span<char> buffer);

    // The file to write the new contents to.
    DosFile& file() { return file_; }
    // Closes the file and puts it in the output's place; nothing of the old file is kept.
    // A free name that was taken meanwhile is not replaced (access_denied).
    DosStatus commit();
    // Removes the new file; the output stays as it was.
    void abandon();
    // The output, its host name filled in once committed.
    const Location& output() const { return output_; }

  private:
    ReplacementFile(Location output, std::string host_name,
                    std::shared_ptr<const DriveDirectory> target_directory, std::string target_name,
                    bool replacing, DosFile file);
    DosStatus link_in();
    int target_at() const { return target_directory_->fd(); }

    Location output_;
    std::string host_name_;  // the output's host name (kept, or chosen for a new one)
    // Where the file goes (a symbolic link's target for a link): a directory held open from
    // the drive's root, and the name in it.
    std::shared_ptr<const DriveDirectory> target_directory_;
    std::string target_name_;
    bool replacing_ = false;      // an existing file is replaced (else the name must be free)
    bool pending_ = false;        // begun, neither committed nor abandoned
    std::string temporary_name_;  // the name of a file the file system cannot keep nameless
    DosFile file_;
};

// The largest output an append copies into a new file rather than writing to it in place.
inline constexpr std::uint64_t kLargestCopiedAppend = std::uint64_t{256} << 20;

// Takes from an output the group and other read and write bits that an input whose bytes it
// receives lacks.
DosStatus withhold_access(DosFile& output, const FileFacts& received);

class AppendGuard {
  public:
    AppendGuard(AppendGuard&& other) noexcept;
    AppendGuard& operator=(AppendGuard&&) = delete;
    ~AppendGuard();  // cuts the output back unless the append was kept

    // Remembers the present size and mode of an output about to be appended to, then takes
    // from it the access that `received` (the input, when known) lacks.
    static Result<AppendGuard> protect(DosFile& output, const FileFacts* received = nullptr);

    std::uint64_t original_size() const { return original_size_; }
    // The appended data stays.
    void keep() { file_ = nullptr; }
    // Cuts the output back to its original size and mode now.
    DosStatus cut_back();

  private:
    AppendGuard(DosFile& file, std::uint64_t size, std::uint32_t mode)
        : file_(&file), original_size_(size), original_mode_(mode) {}

    DosFile* file_;
    std::uint64_t original_size_;
    std::uint32_t original_mode_;
};

// What a copy takes over from its input besides the data.
enum class Metadata {
    copy,   // extended attributes (not user.DOSATTRIB, the user.tuvo.* records or the access ACL)
            // and, last, the modification time to the nanosecond
    moved,  // every extended attribute and the access and modification times
};
// The times are the input's as it was opened (an input opened as an existing file).
DosStatus copy_metadata(const DosFile& input, DosFile& output, Metadata kept = Metadata::copy);

// Moves a regular file to a free name on another file system of its drive, as mv
// does: a complete copy that keeps the data (holes too), the permissions, owner,
// group, attributes and times takes the target's name, then the input is deleted.
// `stop` is asked between blocks, with the bytes moved so far; a stop or a failure
// leaves the input as it was.
// The target's host name is filled in on success; not_same_device for what is not a
// regular file.
DosStatus move_by_copying(const Location& from, Location& to, std::span<char> buffer,
                          const std::function<bool(std::uint64_t)>& stop);

}  // namespace tuvo::platform
