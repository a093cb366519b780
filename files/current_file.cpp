// The names of the current file, and the current file of a list entry.
#include "files/current_file.h"

#include "command/vocabulary/filespec.h"
#include "platform/text.h"

namespace tuvo {

// The whole fixed-width field is copied, padding blanks and dot included; callers that want a
// compact name must trim it themselves.
std::string CurrentFile::name12() const {
    return std::string(fields.name.begin(), fields.name.end());
}

std::string CurrentFile::normalized() const {
    return std::string(1, drive) + ":" + name12();
}

std::string CurrentFile::full_specification() const {
    return full_file_specification(drive, directory, name12());
}

// Looks for the letter at any position among the listed attributes; it reads the list's copy and
// does not ask the disk.
bool CurrentFile::read_only() const {
    return std::find(fields.attributes.begin(), fields.attributes.end(), 'R') !=
           fields.attributes.end();
}

// The index counts from 1. The names, size and attributes are copied out, so the result has to be
// built again after the list changes.
CurrentFile current_file(const ProgramState& state, std::size_t index, char drive,
                         std::string_view directory) {
    CurrentFile file;
    file.drive = drive;
    file.directory = std::string(directory);
    file.fields = state.file_list.unpack(index);
    file.bytes = state.file_list.entry(index).bytes;
    file.listed = state.file_list.entry(index).listed;
    return file;
}

}  // namespace tuvo
