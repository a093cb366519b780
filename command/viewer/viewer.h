// The file viewer of Display: a text window of all screen rows but the last,
// a status line on the last row, continuous scrolling at an adjustable speed
// or a stop after every page, paging back through the page table, the jump to
// a line number, the text search, the sideways view, the byte address of a
// page and the key summary. The same viewer in its pop-up form shows the help
// topics.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "command/viewer/text_reader.h"
#include "command/vocabulary/program_state.h"
#include "screen/backend.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace tuvo {

// Where the viewer was started from: it decides the start mode, the screen
// layout and what Ctrl+C does.
enum class ViewerForm {
    command,    // Display: starts below the command line; Ctrl+C quits the command
    file_list,  // Ctrl+F1 of the file-list screen: page mode; Ctrl+C only returns
    popup,      // help topics: cleared screen, page mode, a title on the status line
};

// What the key summary's second-last row tells about the file.
struct ViewedFileFacts {
    std::uint64_t size = 0;
    std::string date;  // mm-dd-yy, the month's leading zero shown as a blank
    std::string time;  // hh:mm, the hour's leading zero shown as a blank
};

struct ViewRequest {
    // A request to view a file with every other field at its default.
    explicit ViewRequest(ByteSource& source) : file(source) {}

    ByteSource& file;
    std::uint64_t start = 0;  // the byte offset of the first line to show
    bool utf8 = false;        // the file is read as UTF-8 (reads_as_utf8)
    ViewerForm form = ViewerForm::command;
    std::string name;       // the file's directory and name, or the pop-up's title
    int page_length = 0;    // /PL; 0 when not given: the screen rows less 1
    ViewedFileFacts facts;  // for the key summary (not shown in the pop-up)
    int menu_fg = 7;        // the menu colour pair, for the key summary
    int menu_bg = 4;
};

// The screen, the keyboard, the backend that shows scrolling as it happens, and
// the buffer of 61,440 bytes that files are read through.
struct ViewerIo {
    Screen& screen;
    Keyboard& keyboard;
    Backend& backend;
    std::span<unsigned char> buffer;
};

enum class ViewOutcome {
    done,  // Esc (or Ctrl+C in the pop-up and from the file list): the next file follows
    quit,  // Ctrl+C: the command is quit
};

// Shows one file until the user leaves it.
ViewOutcome view_file(ViewerIo& io, const ViewRequest& request, ViewerState& state);

// How long continuous scrolling waits between two lines at a speed, in microseconds:
// ten a step of the speed, and on a terminal also what a line cost on the PC display
// (5 ms), so that speed 1 shows about 200 lines a second there. Headless runs wait
// only the steps.
std::int64_t line_delay_microseconds(int speed, bool on_terminal);

// The speed after one of the speed keys H, L, F or S (either case); nothing for other keys.
std::optional<int> adjusted_speed(int speed, std::uint8_t key);

}  // namespace tuvo
