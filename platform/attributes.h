// DOS attributes of files and directories, as DOS stores them in one byte:
// R 01h, H 02h, S 04h, V 08h, D 10h, A 20h, N 80h. On Linux R is the owner's
// write permission (setting R takes every write permission away, clearing it
// gives back owner write and group/other write as the umask allows); H is a
// leading "." or a stored H; S and A are kept in the user.DOSATTRIB extended
// attribute (Samba's); A comes back by itself once the file changes after A was
// cleared; a file with no stored attributes has A set, a directory has it clear.
// Devices, FIFOs and sockets are seen with S set. Where the file system keeps
// no extended attributes, S and A read as clear and cannot be set.
#pragma once

#include <cstdint>

#include "platform/location.h"
#include "platform/result.h"

namespace tuvo::platform {

namespace attribute {
inline constexpr std::uint8_t kReadOnly = 0x01;
inline constexpr std::uint8_t kHidden = 0x02;
inline constexpr std::uint8_t kSystem = 0x04;
inline constexpr std::uint8_t kVolume = 0x08;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;
inline constexpr std::uint8_t kNetwork = 0x80;
// The bits a command may set or clear (N only where a network shell is present).
inline constexpr std::uint8_t kChangeable = 0x27;
inline constexpr std::uint8_t kChangeableWithNetwork = 0xA7;
}  // namespace attribute

// The attributes of an existing entry (other when it does not exist).
Result<std::uint8_t> read_attributes(const Location& entry);

// Gives an entry the R, H, S and A bits of `attributes` (the other bits are ignored).
// other when a bit cannot be kept: S, A or a stored H without extended attributes, H cleared
// on a name that starts with ".", S, A or H on a device; the bits that can be are still set.
DosStatus write_attributes(const Location& entry, std::uint8_t attributes);

// Records that TUVO has written the file: its A attribute reads as set.
DosStatus mark_written(const Location& entry);

// The network probe of the start-up: there is no network shell on Linux; TUVO_NETWORK=1 in
// the environment makes the probe answer yes.
bool network_shell_present();

}  // namespace tuvo::platform
