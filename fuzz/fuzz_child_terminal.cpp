// Feeds arbitrary bytes, as a child program would write them, to the terminal
// guard and through it to the child's terminal (libvterm behind it): neither may
// crash or hang, the guard must give the same output however the bytes are cut
// into reads, and only whole UTF-8 without C1 controls, and control sequences
// of few small numbers, may reach the emulator. The screen's cursor stays on it.
// The same bytes typed by the user are decoded and sent to the child again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "command/shell/child_terminal.h"
#include "command/shell/terminal_guard.h"
#include "platform/cp437.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// The guard's output of bytes handed over in reads of the given size.
std::string guarded(std::string_view bytes, std::size_t piece) {
    tuvo::TerminalGuard guard;
    std::string out;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const std::string_view part = bytes.substr(at, piece);
        guard.pass(std::span<const char>(part.data(), part.size()), out);
    }
    return out;
}

// What the emulator is given as text holds whole UTF-8 characters and no C1
// control, and no control sequence has more parameters or larger numbers than
// the guard allows. Bytes inside escape sequences and strings are the
// emulator's parser's, not text: they are only followed here.
void check_guarded(const std::string& out) {
    enum class Where { text, escape, control_sequence, os_string } where = Where::text;
    int parameters = 0;
    long number = 0;
    for (std::size_t pos = 0; pos < out.size();) {
        const auto byte = static_cast<unsigned char>(out[pos]);
        if (byte == 0x18 || byte == 0x1A) {
            where = Where::text;
        } else if (byte == 0x1B) {
            where = Where::escape;
        } else if (where == Where::text && byte >= 0x80) {
            const auto code = tuvo::cp437::next_utf8(out, pos);
            require(code.has_value() && (*code < 0x80 || *code > 0x9F));
            continue;
        } else if (where == Where::escape && byte == '[') {
            where = Where::control_sequence;
            parameters = 0;
            number = 0;
        } else if (where == Where::escape && byte == ']') {
            where = Where::os_string;
        } else if (where == Where::escape && byte >= 0x30 && byte <= 0x7E) {
            where = Where::text;
        } else if (where == Where::os_string && byte == 0x07) {
            where = Where::text;
        } else if (where == Where::control_sequence && byte >= '0' && byte <= '9') {
            number = number * 10 + (byte - '0');
            require(number <= tuvo::TerminalGuard::kMaxNumber);
            parameters = std::max(parameters, 1);
        } else if (where == Where::control_sequence && (byte == ';' || byte == ':')) {
            ++parameters;
            number = 0;
        } else if (where == Where::control_sequence && byte >= 0x40 && byte <= 0x7E) {
            require(parameters <= tuvo::TerminalGuard::kMaxParameters);
            where = Where::text;
        }
        ++pos;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t control = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string whole = guarded(bytes, bytes.size() + 1);
    require(guarded(bytes, 1) == whole);
    require(guarded(bytes, 1 + control % 7) == whole);
    check_guarded(whole);

    tuvo::Screen screen((control & 0x80) != 0 ? 43 : 25);
    screen.move_to(1 + control % 80, 1 + (control >> 2) % 25);
    tuvo::ChildTerminal terminal(screen, (control & 0x40) != 0 ? 0x08 : 0x7F);
    const std::size_t piece = 1 + (control >> 3) % 13;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const std::string_view part = bytes.substr(at, piece);
        terminal.feed(std::span<const char>(part.data(), part.size()));
        if (terminal.changed() && at % 3 == 0) terminal.update_screen();
        (void)terminal.send_key(tuvo::Key::ext(static_cast<std::uint8_t>(part[0])));
        // The same bytes as the user's typing, sent again in the child's modes.
        terminal.type(std::span<const char>(part.data(), part.size()));
        if (terminal.typing_pending() && at % 2 == 0) terminal.typing_timed_out();
        terminal.consume_input(terminal.pending_input().size() / 2);
    }
    terminal.update_screen();
    require(!terminal.changed());
    require(screen.col() >= 1 && screen.col() <= screen.window_width());
    require(screen.row() >= 1 && screen.row() <= screen.window_height());
    for (int row = 1; row <= screen.rows(); ++row) {
        for (int col = 1; col <= tuvo::Screen::kColumns; ++col)
            require(screen.cell(col, row).ch <= 0x10FFFF);
    }
    return 0;
}
