// The terminfo library's low-level interface: setupterm loads a description as
// the current terminal without sending anything to the terminal.
#include "screen/terminfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <term.h>

namespace tuvo {

struct Terminfo::Loaded {
    TERMINAL* terminal = nullptr;
};

std::unique_ptr<Terminfo> Terminfo::load(const std::string& type) {
    // The descriptor only tells the library the terminal's size, which it reads
    // from the terminal itself; /dev/null keeps the loading silent.
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    int status = 0;
    // 0 (OK): loaded.
    const int loaded = setupterm(type.c_str(), quiet >= 0 ? quiet : 1, &status);
    if (quiet >= 0) ::close(quiet);
    if (loaded != 0 || cur_term == nullptr) return nullptr;
    auto held = std::make_unique<Loaded>();
    held->terminal = cur_term;
    return std::unique_ptr<Terminfo>(new Terminfo(std::move(held)));
}

Terminfo::Terminfo(std::unique_ptr<Loaded> loaded) : loaded_(std::move(loaded)) {}

Terminfo::~Terminfo() {
    if (cur_term == loaded_->terminal) set_curterm(nullptr);
    del_curterm(loaded_->terminal);
}

std::optional<std::string> Terminfo::text(const char* name) const {
    set_curterm(loaded_->terminal);
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return std::nullopt;
    return std::string(value);
}

bool Terminfo::flag(const char* name) const {
    set_curterm(loaded_->terminal);
    return tigetflag(name) > 0;
}

int Terminfo::number(const char* name) const {
    set_curterm(loaded_->terminal);
    const int value = tigetnum(name);
    return value >= 0 ? value : -1;
}

}  // namespace tuvo
