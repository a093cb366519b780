// The settings and definitions that configuration lines change and that a
// saved configuration file recreates: colours, printer page and margin, the
// display and lock flags, the function-key window, the function-key commands and
// the command separator. They all cross a chain through tuvo.ov1.
#pragma once

#include <array>
#include <string>

namespace tuvo {

struct Settings {
    static constexpr std::size_t kFunctionKeys = 10;
    static constexpr std::size_t kCommandWidth = 77;
    static constexpr std::size_t kMenuLineWidth = 26;
    static constexpr std::size_t kNoDiskWidth = 16;
    static constexpr int kBuiltinPageLength = 60;
    static constexpr int kBuiltinMargin = 1;

    int normal_fg = 7;
    int normal_bg = 0;
    int menu_fg = 7;
    int menu_bg = 4;
    std::string no_disk;  // drive letters left out of all-drives commands
    int page_length = kBuiltinPageLength;
    bool page_length_builtin = true;  // the saved file writes "060" while the built-in value holds
    int margin = kBuiltinMargin;
    bool margin_builtin = true;
    bool timing = false;       // TIMEON
    bool clock = false;        // CLOKON
    bool date = false;         // DATEON
    bool menu_window = false;  // MENUON
    bool lock = false;         // LOCKON
    bool overlay = false;      // TVSMAL
    std::string menu_heading;  // 26 characters, centred when set
    std::array<std::string, kFunctionKeys> menu_lines;
    std::array<std::string, kFunctionKeys> function_keys;
    char command_separator = '|';
    int screen_rows = 25;
};

}  // namespace tuvo
