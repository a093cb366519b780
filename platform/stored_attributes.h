// Internal to the platform layer: how DOS attributes are kept on a Linux file.
// R is the owner's write permission, H a leading "." or the stored H bit, S and
// A live in the user.DOSATTRIB extended attribute (Samba's text "0xNN" or its
// binary form), and the archive record user.tuvo.archive (modification time and
// size when A was cleared) makes A come back when anyone changes the file.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host_io.h"

namespace tuvo::platform::stored {

inline constexpr const char* kDosAttribName = "user.DOSATTRIB";
inline constexpr const char* kArchiveRecordName = "user.tuvo.archive";

enum class Form { text, binary, unknown };

struct DosAttrib {
    Form form = Form::unknown;
    std::uint32_t word = 0;
};

// Reads a user.DOSATTRIB value: "0xNN" (a final NUL allowed) or Samba's binary form
// (byte 0 zero, version 4 or 5 at offset 2, the attribute word at offset 12).
DosAttrib decode(std::string_view value);

// The value with the bits of `mask` replaced by those of `bits`: the text form when there was
// no value or a text one, the binary form patched in place; nothing for an unknown form.
std::optional<std::string> encode(std::optional<std::string_view> old_value, std::uint32_t bits,
                                  std::uint32_t mask);

// The archive record of a file's present state.
std::string archive_record(const struct stat& st);

// The DOS attributes of an entry (R H S D A; V and N never), from its stat, its stored
// attributes (read through `target`; an empty target reads none, and the entry is seen as one
// without stored attributes) and its host name. An entry that is a link leading outside its
// drive is seen as a system entry only.
std::uint8_t attributes_of(const struct stat& st, host::XattrTarget target,
                           std::string_view host_name, bool outside_drive);

// Sets A on a file TUVO has written, where stored attributes had it clear.
void mark_written(host::XattrTarget target);

}  // namespace tuvo::platform::stored
