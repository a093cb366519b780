// The description of the terminal in use, from the terminfo database: its
// string capabilities, flags and numbers by their terminfo names. One
// description is loaded at a time, as the terminfo library holds it.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace tuvo {

class Terminfo {
  public:
    // The description of a terminal type; nullopt when the database does not know it.
    static std::unique_ptr<Terminfo> load(const std::string& type);
    ~Terminfo();
    Terminfo(const Terminfo&) = delete;
    Terminfo& operator=(const Terminfo&) = delete;

    // A string capability ("smkx"), nullopt when the terminal has none.
    std::optional<std::string> text(const char* name) const;
    // Whether the terminal has a flag ("bce", and user-defined ones such as "Tc").
    bool flag(const char* name) const;
    // A numeric capability ("colors"), -1 when the terminal has none.
    int number(const char* name) const;

  private:
    struct Loaded;
    explicit Terminfo(std::unique_ptr<Loaded> loaded);
    std::unique_ptr<Loaded> loaded_;
};

}  // namespace tuvo
