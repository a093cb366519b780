// Writing outputs so that a failure never destroys what was there before.
// A ReplacementFile is written beside the output under a temporary name
// (".tuvo-tmp-" and a unique tail: hidden from every TUVO listing) and takes
// the output's place only on commit, in one rename; abandoned, it vanishes and
// the old output stays byte for byte. A new output is written as a file without
// a name where the file system offers one (it then leaves nothing behind even
// when TUVO is killed) and gets its name on commit. An AppendGuard cuts an output it was
// appending to back to its old size unless the append is kept.
// copy_metadata gives a copy what a Linux user expects of "cp -p" short of
// ownership; its DOS attributes follow the copy rules (A set, not R, H or S).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/dos_file.h"
#include "platform/dos_names.h"
#include "platform/location.h"
#include "platform/result.h"

namespace tuvo::platform {

class ReplacementFile {
  public:
    ReplacementFile(ReplacementFile&& other) noexcept;
    ReplacementFile& operator=(ReplacementFile&&) = delete;
    ~ReplacementFile();  // abandons an uncommitted file

    // Starts the replacement of `output` (an existing file, or a name still free: then the
    // host name follows choose_host_name with `source`). access_denied when the output is a
    // directory or another non-file.
    static Result<ReplacementFile> begin(const Location& output,
                                         const SourceName* source = nullptr);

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
    ReplacementFile(Location output, std::string host_name, std::string temporary_path,
                    DosFile file);
    DosStatus commit_created();

    Location output_;
    std::string host_name_;       // the output's host name (kept, or chosen for a new one)
    std::string temporary_path_;  // "" once committed or abandoned
    std::string created_path_;    // a new output made under its name, until committed or abandoned
    DosFile file_;
};

class AppendGuard {
  public:
    AppendGuard(AppendGuard&& other) noexcept;
    AppendGuard& operator=(AppendGuard&&) = delete;
    ~AppendGuard();  // cuts the output back unless the append was kept

    // Remembers the present size of an output about to be appended to.
    static Result<AppendGuard> protect(DosFile& output);

    std::uint64_t original_size() const { return original_size_; }
    // The appended data stays.
    void keep() { file_ = nullptr; }
    // Cuts the output back to its original size now.
    DosStatus cut_back();

  private:
    AppendGuard(DosFile& file, std::uint64_t size) : file_(&file), original_size_(size) {}

    DosFile* file_;
    std::uint64_t original_size_;
};

// Gives a copy the input's execute bits, its extended attributes (not user.DOSATTRIB, the
// user.tuvo.* records or the access ACL) and, last, its modification time to the nanosecond.
DosStatus copy_metadata(const DosFile& input, DosFile& output);

}  // namespace tuvo::platform
