// Reading the program's options. Options come first: the words that begin
// with "--" and "-h" are options, "--" ends them, and the first other word
// starts the DOS command tail, even one that begins with a single "-" (a
// command such as -*.BAK/SD or -5+3/MA).
#include "command/vocabulary/options.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace tuvo {
namespace {

// A value option takes the next word whatever it looks like: "--printer --help" makes "--help" the
// printer destination and shows no help.
enum class OptionKind { flag, value };

// One row drives both the parser and the help text. The actions capture nothing, so they convert
// to plain function pointers. An empty help text keeps the row out of --help, and a null action
// marks the word that ends the options.
struct OptionSpec {
    std::string_view name;
    OptionKind kind;
    std::string_view value_name;  // what the usage calls the value
    std::string_view help;        // the option's line of --help
    void (*apply)(ProgramOptions&, const std::string&);
};

// The largest value accepted, itself included. The error text in parse_program_options spells out
// the same number, so the two must change together.
constexpr int kMostMilliseconds = 60000;

// A count of milliseconds from 0 to a minute; -1 for anything else.
int milliseconds(const std::string& value) {
    // Five digits are at most 99999, so std::stoi below can neither overflow nor meet a character
    // it cannot read. The length counts leading zeros: "00500" gives 500, but "060000" is refused.
    // A sign or a blank is refused as well.
    if (value.empty() || value.size() > 5 ||
        value.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const int number = std::stoi(value);
    return number <= kMostMilliseconds ? number : -1;
}

// The options in the order --help lists them; the carried-state descriptor is
// the chain's own and is not listed.
const std::array<OptionSpec, 20> kOptions = {{
    {"--drive", OptionKind::value, "L=DIR[:LABEL]",
     "map drive letter L to host directory DIR (repeatable)",
     [](ProgramOptions& o, const std::string& v) { o.drives.push_back(v); }},
    {"--printer", OptionKind::value, "DEST",
     "printer output: a file to append to, or |COMMAND (default: lp)",
     [](ProgramOptions& o, const std::string& v) { o.printer = v; }},
    {"--rows", OptionKind::value, "25|43", "start with 25 or 43 screen lines",
     [](ProgramOptions& o, const std::string& v) {
         // An action cannot report an error, so 0 stands for a bad value until
         // parse_program_options checks it after the loop. Only the exact texts match, so "025"
         // gives 0 too.
         o.rows = v == "43" ? 43 : (v == "25" ? 25 : 0);
     }},
    {"--cwd-file", OptionKind::value, "FILE",
     "at a normal end, write the host path of the current directory to FILE",
     [](ProgramOptions& o, const std::string& v) { o.cwd_file = v; }},
    {"--trash", OptionKind::flag, "", "delete to the Trash (default in a terminal)",
     [](ProgramOptions& o, const std::string&) { o.trash = true; }},
    {"--no-trash", OptionKind::flag, "", "delete for good (default: scripts, one-shot runs)",
     [](ProgramOptions& o, const std::string&) { o.trash = false; }},
    {"--headless", OptionKind::flag, "",
     "run without a terminal; keys come only from the key script",
     [](ProgramOptions& o, const std::string&) { o.headless = true; }},
    {"--keys", OptionKind::value, "TEXT",
     "a key script: characters and {Enter}, {F5}, {Ctrl+C}, ...",
     [](ProgramOptions& o, const std::string& v) { o.keys = v; }},
    {"--keys-file", OptionKind::value, "FILE", "read the key script from FILE",
     [](ProgramOptions& o, const std::string& v) { o.keys_file = v; }},
    {"--dump", OptionKind::value, "FILE", "at exit, write the screen's rows to FILE (- for stdout)",
     [](ProgramOptions& o, const std::string& v) { o.dump = v; }},
    {"--dump-attrs", OptionKind::value, "FILE",
     "at exit, write the screen's attribute bytes to FILE",
     [](ProgramOptions& o, const std::string& v) { o.dump_attrs = v; }},
    {"--key-log", OptionKind::value, "FILE", "write the name of every key read to FILE",
     [](ProgramOptions& o, const std::string& v) { o.key_log = v; }},
    {"--no-progress", OptionKind::flag, "", "show no progress line during long work",
     [](ProgramOptions& o, const std::string&) { o.progress = false; }},
    {"--progress-after", OptionKind::value, "MS",
     "show the progress line once work has run MS milliseconds (default 500)",
     [](ProgramOptions& o, const std::string& v) { o.progress_after_ms = milliseconds(v); }},
    {"--slow-checks", OptionKind::value, "MS",
     "wait MS milliseconds at every check of long work (for tests)",
     [](ProgramOptions& o, const std::string& v) { o.slow_checks_ms = milliseconds(v); }},
    {"--help", OptionKind::flag, "", "show this help and exit",
     [](ProgramOptions& o, const std::string&) { o.action = ProgramAction::show_help; }},
    {"-h", OptionKind::flag, "", "",
     [](ProgramOptions& o, const std::string&) { o.action = ProgramAction::show_help; }},
    {"--version", OptionKind::flag, "", "show the version and exit",
     [](ProgramOptions& o, const std::string&) { o.action = ProgramAction::show_version; }},
    {"--carried-state-fd", OptionKind::value, "", "",
     [](ProgramOptions& o, const std::string& v) { o.carried_state_fd = v; }},
    {"--", OptionKind::flag, "", "", nullptr},
}};

// The whole word must match, so there are no abbreviations and "--rows=43" is unknown. The pointer
// leads into the constant table, which the caller must not outlive or free.
const OptionSpec* find_option(std::string_view word) {
    for (const auto& spec : kOptions) {
        if (spec.name == word) return &spec;
    }
    return nullptr;
}

}  // namespace

// The first line also opens program_help, so a change to the syntax belongs in both.
std::string program_usage() {
    return "usage: tuvo [OPTION]... [--] [COMMAND...]\n"
           "Try 'tuvo --help' for more information.\n";
}

// The option list is built from kOptions between two fixed texts, so a new row with a help text
// appears by itself, in table order. The environment and exit status parts are plain text and have
// to be kept up by hand.
std::string program_help() {
    std::string text =
        "usage: tuvo [OPTION]... [--] [COMMAND...]\n"
        "A keyboard-driven file manager with its own command language.\n"
        "With a COMMAND, TUVO runs it once and ends (for example: tuvo '*.TXT /SD');\n"
        "without one it shows its prompt. A word that begins with a single '-' starts\n"
        "the command (tuvo '-*.BAK/SD'); words after -- are the command whatever they\n"
        "begin with.\n"
        "\n"
        "Options:\n";
    for (const auto& spec : kOptions) {
        // This skips "-h", "--carried-state-fd" and "--". The first of them still shows, because
        // the "--help" row puts "-h, " in front of its own name.
        if (spec.help.empty()) continue;
        std::string left = "  ";
        if (spec.name == "--help") left += "-h, ";
        left += spec.name;
        if (!spec.value_name.empty()) left += " " + std::string(spec.value_name);
        // Help texts start after 30 characters. "  --rows 25|43" has 14 and is filled with 16
        // blanks; a left part of 30 or more moves its help to the next line, indented by 30, so
        // the two never run together.
        if (left.size() < 30)
            left.resize(30, ' ');
        else
            left += "\n" + std::string(30, ' ');
        text += left + std::string(spec.help) + "\n";
    }
    text +=
        "\n"
        "A key script's keys answer the reads that wait for a key; a key written {~KEY}\n"
        "(such as {~Ctrl+C} or {~x}) is typed ahead: it goes to the next read, also one\n"
        "that only looks for a key during long work, and to a running shell command.\n"
        "\n"
        "Environment:\n"
        "  TUVO_DRIVES    drive mappings when no --drive is given, e.g. \"C=/;D=/home/me\"\n"
        "  TUVO_PRINTER   printer destination when no --printer is given\n"
        "  TUVO_CWD_FILE  as --cwd-file\n"
        "  TUVO_TRASH     0: as --no-trash\n"
        "  XDG_DATA_HOME  the Trash is $XDG_DATA_HOME/Trash, else ~/.local/share/Trash\n"
        "  TUVO_NO_PROGRESS  set and not empty: as --no-progress\n"
        "\n"
        "Exit status: 0 done; 1 a one-shot command ended with a numbered message, /QF found\n"
        "a difference, /TF found nothing or a tree left directories out; 2 bad options or a\n"
        "refused start; 128+N after signal N. A one-shot run whose last piece is a shell\n"
        "command ends with its status.\n"
        "\n"
        "The manual: man tuvo\n";
    return text;
}

// Works in two steps: the loop applies each option as it is read, then the values are checked
// together, and the remaining words become the command tail. On failure the error is set and the
// options may already be partly changed, so they should not be used.
bool parse_program_options(const std::vector<std::string>& args, ProgramOptions& options,
                           std::string& error) {
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (!word.starts_with("--") && word != "-h") break;
        const OptionSpec* spec = find_option(word);
        if (spec == nullptr) {
            error = "tuvo: unknown option " + word;
            return false;
        }
        // This test must come before the call through the pointer below. The "--" itself is passed
        // over, so the tail starts at the word after it, even one that begins with "--".
        if (spec->apply == nullptr) {
            ++i;
            break;
        }
        std::string value;
        if (spec->kind == OptionKind::value) {
            // Checked before the index moves on, so a value option as the last word gives an error
            // instead of a read past the end.
            if (i + 1 >= args.size()) {
                error = "tuvo: option " + word + " needs a value";
                return false;
            }
            // Moving the index here keeps the loop from reading the value again as an option.
            value = args[++i];
        }
        // Options act in the order given. Most overwrite what came before, so the later of --trash
        // and --no-trash wins, and a good --rows repairs an earlier bad one; each --drive is added
        // to the list.
        spec->apply(options, value);
    }
    // Help and version skip the value checks, so "--rows 99 --help" still shows the help, and any
    // command words are left unread. An unknown option or a missing value has already failed in
    // the loop, even after --help.
    if (options.action != ProgramAction::run) return true;
    if (options.rows == 0) {
        error = "tuvo: --rows takes 25 or 43";
        return false;
    }
    // Negative numbers come from milliseconds(), which returns -1 for text it refuses.
    if (options.progress_after_ms < 0 || options.slow_checks_ms < 0) {
        error = "tuvo: --progress-after and --slow-checks take milliseconds from 0 to 60000";
        return false;
    }
    if (options.keys && options.keys_file) {
        error = "tuvo: give --keys or --keys-file, not both";
        return false;
    }
    // Without command words the tail is left as the caller passed it, also when the last word was
    // "--".
    if (i < args.size()) {
        std::string tail;
        for (; i < args.size(); ++i) {
            // Words are joined by one blank, so the quoting that separated them is gone: "*.TXT"
            // and "/SD" become "*.TXT /SD". Empty words at the front add nothing, while one
            // between two others leaves two blanks.
            if (!tail.empty()) tail += ' ';
            tail += args[i];
        }
        // TUVO keeps its command lines in code page 437: words in UTF-8 are taken into it,
        // and bytes that are not UTF-8 are code page 437 already.
        if (std::optional<std::string> dos_tail = cp437::from_host_text(tail)) {
            options.tail = std::move(dos_tail);
        } else if (!cp437::is_utf8(tail)) {
            // Reached only when the conversion gave nothing. A lone byte 0x81, for example, is not
            // valid UTF-8, so a tail holding it is kept byte for byte.
            options.tail = tail;
        } else {
            // What is left is valid UTF-8 with a character that has no place in the code page.
            // Failing here keeps the command from running with a changed file name.
            error = "tuvo: the command holds a character that code page 437 cannot hold: " + tail;
            return false;
        }
    }
    return true;
}

}  // namespace tuvo
