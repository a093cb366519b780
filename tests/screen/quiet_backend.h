// A backend for the screen layer's tests: shows nothing and hands out the keys
// queued in it, as a user at a terminal would have typed them beforehand.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "screen/backend.h"

namespace tuvo::test {

class QuietBackend : public Backend {
  public:
    explicit QuietBackend(bool interactive = false) : interactive_(interactive) {}

    void flush(const Screen&) override { ++flushes; }
    std::optional<Key> read_key(int timeout_ms) override {
        timeouts.push_back(timeout_ms);
        if (typed.empty()) return std::nullopt;
        const Key key = typed.front();
        typed.pop_front();
        return key;
    }
    bool interactive() const override { return interactive_; }
    int max_rows() const override { return 43; }
    void finish(const Screen&) override {}

    std::deque<Key> typed;      // keys the user has typed, oldest first
    std::vector<int> timeouts;  // the timeout of every read_key call
    int flushes = 0;

  private:
    bool interactive_;
};

}  // namespace tuvo::test
