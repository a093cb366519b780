// Reading the program's options. Options come first; the first word that is
// not an option (or everything after "--") starts the DOS command tail.
#include "command/options.h"

#include <array>
#include <string_view>

namespace tuvo {
namespace {

// Turns an argument list into ProgramOptions by walking it once from the left and looking each
// word up in a table that pairs a name with the function storing its value. Checks on the stored
// result, the row count and the two key sources, wait until the walk is over. On failure the
// caller gets false and a text in error, while options keeps whatever was stored up to then.
enum class OptionKind { flag, value };

struct OptionSpec {
    std::string_view name;
    OptionKind kind;
    void (*apply)(ProgramOptions&, const std::string&);
};

// The size must match the number of entries: a larger one would add entries with an empty name and
// a null apply, which the parser takes as the end of the options.
const std::array<OptionSpec, 11> kOptions = {{
    {"--headless", OptionKind::flag,
     [](ProgramOptions& o, const std::string&) { o.headless = true; }},
    {"--keys", OptionKind::value, [](ProgramOptions& o, const std::string& v) { o.keys = v; }},
    {"--keys-file", OptionKind::value,
     [](ProgramOptions& o, const std::string& v) { o.keys_file = v; }},
    {"--dump", OptionKind::value, [](ProgramOptions& o, const std::string& v) { o.dump = v; }},
    {"--dump-attrs", OptionKind::value,
     [](ProgramOptions& o, const std::string& v) { o.dump_attrs = v; }},
    {"--key-log", OptionKind::value,
     [](ProgramOptions& o, const std::string& v) { o.key_log = v; }},
    {"--drive", OptionKind::value,
     [](ProgramOptions& o, const std::string& v) { o.drives.push_back(v); }},
    {"--printer", OptionKind::value,
     [](ProgramOptions& o, const std::string& v) { o.printer = v; }},
    {"--rows", OptionKind::value,
     [](ProgramOptions& o, const std::string& v) {
         // Other text, "043" included, becomes 0, which the parser turns into an error after its
         // loop.
         o.rows = v == "43" ? 43 : (v == "25" ? 25 : 0);
     }},
    {"--carried-state-fd", OptionKind::value,
     [](ProgramOptions& o, const std::string& v) { o.carried_state_fd = v; }},
    {"--", OptionKind::flag, nullptr},
}};

const OptionSpec* find_option(std::string_view word) {
    for (const auto& spec : kOptions) {
        if (spec.name == word) return &spec;
    }
    return nullptr;
}

}  // namespace

const char* program_usage() {
    return "usage: tuvo [--headless] [--keys TEXT | --keys-file FILE] [--dump FILE] "
           "[--dump-attrs FILE]\n"
           "            [--key-log FILE] [--drive L=DIR[:LABEL]]... [--printer DEST] "
           "[--rows 25|43] [COMMAND...]\n";
}

bool parse_program_options(const std::vector<std::string>& args, ProgramOptions& options,
                           std::string& error) {
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& word = args[i];
        // A single dash is no option here: "-" and "-x" both start the tail, and i stays on that
        // word.
        if (word.size() < 2 || word.compare(0, 2, "--") != 0) break;
        const OptionSpec* spec = find_option(word);
        if (spec == nullptr) {
            error = "tuvo: unknown option " + word;
            return false;
        }
        // Stepping past "--" keeps it out of the tail, so "-- --keys" gives the tail "--keys".
        if (spec->apply == nullptr) {
            ++i;
            break;
        }
        std::string value;
        if (spec->kind == OptionKind::value) {
            if (i + 1 >= args.size()) {
                error = "tuvo: option " + word + " needs a value";
                return false;
            }
            // The next word is taken whatever it looks like: "--dump --keys" stores "--keys" as
            // the dump path.
            value = args[++i];
        }
        spec->apply(options, value);
    }
    // Only the last --rows counts: "--rows 50 --rows 25" passes.
    if (options.rows == 0) {
        error = "tuvo: --rows takes 25 or 43";
        return false;
    }
    if (options.keys && options.keys_file) {
        error = "tuvo: give --keys or --keys-file, not both";
        return false;
    }
    // Without words left the tail stays unset; a lone empty word sets it to an empty string, which
    // open_session does not count as a command.
    if (i < args.size()) {
        std::string tail;
        for (; i < args.size(); ++i) {
            if (!tail.empty()) tail += ' ';
            tail += args[i];
        }
        options.tail = tail;
    }
    return true;
}

}  // namespace tuvo
