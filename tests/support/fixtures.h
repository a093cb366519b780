// Small helpers the whole-program tests share: stamping a file with a local
// date and time, and cutting printed output into its pages.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tuvo::test {

// Gives a file a local modification date and time (to the minute).
void set_time(const std::filesystem::path& path, int year, int month, int day, int hour,
              int minute);

// The printed text split at its form feeds, each page as its lines (CR dropped).
std::vector<std::vector<std::string>> pages_of(const std::string& printed);

}  // namespace tuvo::test
