// Chaining between the two programs: one replaces itself by the other with
// execve, handing over a block of bytes in an anonymous memory file that the new
// program inherits. The bytes never touch a file system.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tuvo::platform {

// The option that names the inherited memory file on the new program's command line.
inline constexpr const char* kCarriedStateOption = "--carried-state-fd";

// Replaces this process by program, handing it bytes; returns only on failure, with the reason.
std::string chain_to(const std::string& program, const std::vector<std::uint8_t>& bytes,
                     const std::vector<std::string>& environment_changes = {});

// Reads and closes the memory file a chaining program handed over.
std::optional<std::vector<std::uint8_t>> receive_chained_bytes(const std::string& fd_text,
                                                               std::string& error);

// Whether a regular, executable file exists at path.
bool is_executable_file(const std::string& path);

}  // namespace tuvo::platform
