// Small files the user's own tools read back, written owner-only and whole:
// the new contents go to a fresh file beside the destination and take its
// place in one rename, so a reader sees the old file or the new one, never a
// part of either.
#pragma once

#include <string>
#include <string_view>

namespace tuvo::platform {

// Writes `content` to `path` readable and writable by the owner only; on
// failure nothing changes at `path` and `error` says why.
bool write_private_file(const std::string& path, std::string_view content, std::string& error);

}  // namespace tuvo::platform
