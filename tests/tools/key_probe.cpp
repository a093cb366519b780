// A probe of the terminal backend for the tests in a real terminal: shows a
// framed screen with the last key read on it and writes every key's name to a
// log file, one per line, until Alt+F10. The log's first line says what the
// backend found: "ready rows=<largest screen height> break=<on|off>", or
// "error: <message>" when no terminal backend could be made.
#include <fstream>
#include <iostream>
#include <string>

#include "screen/backend.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace {

constexpr int kKeyRow = 8;
constexpr std::size_t kKeyField = 40;

void show_key(tuvo::Screen& screen, const std::string& name) {
    std::string text = "Last key: " + name;
    text.resize(kKeyField, ' ');
    screen.move_to(3, kKeyRow);
    screen.write(text);
    screen.move_to(13 + static_cast<int>(name.size()), kKeyRow);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tuvo_key_probe LOG\n";
        return 2;
    }
    std::ofstream log(argv[1]);
    std::string error;
    std::unique_ptr<tuvo::Backend> backend = tuvo::make_terminal_backend(error);
    if (!backend) {
        log << "error: " << error << std::endl;
        return 1;
    }
    tuvo::Screen screen;
    screen.set_colour(15, 1);
    screen.draw_box("0101158007");
    screen.move_to(3, 2);
    screen.write("TUVO key probe \xCD Alt+F10 ends");
    show_key(screen, "none");
    backend->flush(screen);
    log << "ready rows=" << backend->max_rows()
        << " break=" << (backend->break_checking() ? "on" : "off") << std::endl;
    for (;;) {
        std::optional<tuvo::Key> key = backend->read_key(-1);
        if (!key) break;  // the terminal is gone
        std::string name = tuvo::key_name(*key);
        log << name << std::endl;
        show_key(screen, name);
        backend->flush(screen);
        if (key->is_ext(tuvo::scan::kAltF10)) break;
    }
    backend->finish(screen);
    return 0;
}
