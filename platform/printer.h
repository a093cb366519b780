// The DOS printer device on Linux: printed text goes to the destination named by
// --printer or TUVO_PRINTER, a file path (appended to) or "|command" (piped to
// the command through /bin/sh); with neither, to `lp` when it is on PATH. With
// no destination at all, opening the printer fails and printer_problem gives
// the one line to show.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/host_io.h"
#include "platform/result.h"

namespace tuvo::platform {

struct PrinterDestination {
    enum class Kind { none, file, command };
    Kind kind = Kind::none;
    std::string target;  // the file path or the command line
};

// The destination: the --printer value, else TUVO_PRINTER, else "lp" when found on `path`.
PrinterDestination choose_printer_destination(const std::optional<std::string>& option,
                                              const std::optional<std::string>& tuvo_printer,
                                              const std::optional<std::string>& path);

class Printer {
  public:
    Printer(Printer&& other) noexcept;
    Printer& operator=(Printer&&) = delete;
    ~Printer();  // closes

    // Opens the destination (other for Kind::none).
    static Result<Printer> open(const PrinterDestination& destination);
    // Sends text to the printer.
    DosStatus write(std::string_view text);
    // Ends the output; for a command, waits for it (other when it failed).
    DosStatus close();

  private:
    Printer(host::UniqueFd fd, int child) : fd_(std::move(fd)), child_(child) {}

    host::UniqueFd fd_;
    int child_ = -1;  // the process id of the command, -1 for a file
};

// The line to show when printing cannot happen (no destination, or the status of a failure).
std::string printer_problem(const PrinterDestination& destination, DosStatus status);

}  // namespace tuvo::platform
