// Benchmark of the directory search on a huge directory: the time to find the few
// entries matching a pattern among all of them, to set beside
// `find DIR -maxdepth 1 -iname PATTERN`:
//
//   dir_search_bench DIR PATTERN [RUNS]     search DIR (the 12-character pattern "REPORT??.TXT")
//   dir_search_bench --make DIR COUNT       fill DIR with COUNT files and 20 REPORTnn.TXT
//
// hyperfine -N 'build/bench/dir_search_bench DIR "REPORT??.TXT"' and
//              "find DIR -maxdepth 1 -iname 'report??.txt'"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/dir_search.h"

namespace {

int make_directory(const std::string& directory, long count) {
    for (long i = 0; i < count; ++i) {
        std::ofstream(directory + "/data file " + std::to_string(i) + ".dat");
    }
    for (int i = 0; i < 20; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/report%02d.txt", i);
        std::ofstream(directory + name);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tuvo::platform;
    if (argc == 4 && std::string(argv[1]) == "--make") {
        return make_directory(argv[2], std::strtol(argv[3], nullptr, 10));
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: dir_search_bench DIR PATTERN [RUNS] | --make DIR COUNT\n");
        return 2;
    }
    auto pattern = DosPattern::parse(argv[2]);
    if (!pattern) {
        std::fprintf(stderr, "the pattern must have 11 or 12 characters (NAME????.EXT)\n");
        return 2;
    }
    int runs = argc > 3 ? std::atoi(argv[3]) : 1;
    Drives drives({{'C', argv[1], ""}}, argv[1]);
    std::size_t found = 0;
    auto started = std::chrono::steady_clock::now();
    for (int run = 0; run < runs; ++run) {
        auto search = DirectorySearch::start(drives, 'C', "\\", *pattern);
        if (!search) {
            std::fprintf(stderr, "cannot search %s\n", argv[1]);
            return 1;
        }
        found = 0;
        while (search->next())
            ++found;
    }
    auto elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
    std::printf("%zu entries found, %.1f ms per search\n", found, elapsed.count() / runs);
    return 0;
}
