// The host environment as TUVO sees it: variables, the whole environment as
// NAME=VALUE strings, PATH as host directories and in DOS form
// ("C:\USR\BIN;C:\BIN"), the host working directory, and the directory of the
// running executable (where TUVO.HLP and tuvo.ov1 are found), and whether a
// file named on the command line could be created.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drives.h"

namespace tuvo::platform {

// The value of an environment variable, when it is set.
std::optional<std::string> environment_variable(std::string_view name);

// Every environment string, "NAME=VALUE", in the order the environment holds them.
std::vector<std::string> environment_strings();

// The directories of a PATH value (an empty entry is the working directory ".").
std::vector<std::string> path_directories(std::string_view path_value);

// A PATH value in DOS form: each directory as drive and DOS path, ";"-separated; a directory
// on no drive keeps its host form.
std::string dos_path_list(const Drives& drives, std::string_view path_value);

// The host path of an executable program of that name found on a PATH value.
std::optional<std::string> find_program(std::string_view name, std::string_view path_value);

// The host working directory of the process.
std::string host_working_directory();

// Whether a file could be created at a host path named on the command line:
// its directory exists and may be written to; otherwise `error` says why.
bool can_create_file_at(const std::string& path, std::string& error);

// The directory holding the running executable.
std::optional<std::string> executable_directory();

}  // namespace tuvo::platform
