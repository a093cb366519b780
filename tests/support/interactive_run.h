// Shared by the tests of the prompt and of what it runs: TUVO run with keys
// typed at the prompt, or with one command line once, over a temporary drive
// C: that is also current, and the rows of the screen it left looked at.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/run_tuvo.h"

namespace tuvo::test {

// Runs TUVO interactively with drive C: on the directory, which is also current.
inline RunResult run_keys(const TempDir& c, const std::string& keys) {
    RunOptions options = drive_c_options(c);
    options.keys = keys;
    return run_tuvo(options);
}

// Runs one command line once (the command tail).
inline RunResult run_once(const TempDir& c, const std::string& command,
                          const std::string& keys = "") {
    RunOptions options;
    options.args = {"--drive", "C=" + c.path().string(), command};
    options.keys = keys;
    options.cwd = c.path();
    return run_tuvo(options);
}

// The last row that starts with the prompt "C}".
inline std::string last_prompt_row(const RunResult& result) {
    std::string found;
    for (const std::string& row : result.rows()) {
        if (row.rfind("C}", 0) == 0) found = row;
    }
    return found;
}

inline bool has_row(const RunResult& result, const std::string& text) {
    const std::vector<std::string> rows = result.rows();
    return std::find(rows.begin(), rows.end(), text) != rows.end();
}

inline bool has_row_starting(const RunResult& result, const std::string& text) {
    const std::vector<std::string> rows = result.rows();
    return std::any_of(rows.begin(), rows.end(),
                       [&](const std::string& row) { return row.rfind(text, 0) == 0; });
}

inline bool shows(const RunResult& result, const std::string& text) {
    return result.dump.find(text) != std::string::npos;
}

}  // namespace tuvo::test
