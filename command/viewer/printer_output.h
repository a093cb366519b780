// Printing a text file: every line to the printer behind a tab to the left
// margin, or, with a page length (/PL), from a chosen starting line in pages
// with a heading line, page numbers and form feeds; a form feed at the end of
// each file with /FF. The starting line and the heading are asked before each
// file until an answer says not to ask again for the rest of the command.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "command/viewer/text_reader.h"
#include "platform/printer.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace tuvo {

struct PrintRequest {
    // A request to print a file with every other field at its default.
    explicit PrintRequest(ByteSource& source) : file(source) {}

    ByteSource& file;
    std::string name;        // the full file specification, for the lines skipped message
    int page_length = 0;     // /PL; 0 when not given: no pages, no questions
    bool form_feed = false;  // /FF: a form feed after the file
    int margin = 1;          // the column printed lines begin in (MARGIN)
    bool utf8 = false;       // the file is read as UTF-8 (reads_as_utf8)
};

// The answers that hold for the rest of one command.
struct PrintCommandState {
    bool ask_start_line = true;  // until 0 or no number is answered
    bool ask_heading = true;     // until an empty heading is answered
};

struct PrintIo {
    Screen& screen;
    Keyboard& keyboard;
    platform::Printer& printer;
    std::span<unsigned char> buffer;  // the buffer the file is read through
};

struct PrintOutcome {
    enum class End { done, quit, printer_failed };
    End end = End::done;
    platform::DosStatus status = platform::DosStatus::ok;  // why the printer failed
};

// Prints one file.
PrintOutcome print_file(PrintIo& io, const PrintRequest& request, PrintCommandState& state);

}  // namespace tuvo
