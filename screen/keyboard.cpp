// The keyboard layer: type-ahead, the key script of the test interface and the
// backend's keys behind one reader with waiting and non-waiting reads, the
// interrupt check between units of work and the pause of Ctrl+S.
#include "screen/keyboard.h"

#include <algorithm>
#include <ostream>

#include "platform/cp437.h"
#include "platform/termination.h"

namespace tuvo {

// Turns key script text into keys and hands keys to the program one at a time. Ordinary reads
// empty the type-ahead first; then comes the script and, once that is empty, the backend.
// read_waiting takes the front script key whatever its kind, while read_not_waiting stops at one
// that is not eager, so that the checks do not eat keys meant for a prompt. A key is logged as it
// leaves the script or the backend, and its scan code is noted when wait, wait_for or poll returns
// it.
bool parse_key_script(std::string_view text, std::vector<ScriptKey>& keys, std::string& error) {
    std::vector<ScriptKey> parsed;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '{') {
            // The doubled brace is tested first, so that "{{Enter}" gives the seven characters
            // "{Enter}" and not a key.
            if (pos + 1 < text.size() && text[pos + 1] == '{') {
                parsed.push_back({Key::character('{'), false});
                pos += 2;
                continue;
            }
            // The search skips the first character of the name, so that "{}}" names the key "}"; a
            // bare "{}" counts as unclosed.
            const auto close = text.find('}', pos + 2);
            if (close == std::string_view::npos) {
                error = "key script: \"{\" without \"}\" at character " + std::to_string(pos + 1);
                return false;
            }
            std::string_view name = text.substr(pos + 1, close - pos - 1);
            // A "~" alone is the tilde key itself; it marks an eager key when a name follows, as
            // in {~Esc}.
            const bool eager = name.size() > 1 && name.front() == '~';
            if (eager) name.remove_prefix(1);
            const auto key = key_from_name(name);
            if (!key) {
                error = "key script: unknown key {" +
                        std::string(text.substr(pos + 1, close - pos - 1)) + "}";
                return false;
            }
            parsed.push_back({*key, eager});
            pos = close + 1;
            continue;
        }
        // next_utf8 moves pos past the character, so its start is kept for the messages.
        const std::size_t start = pos;
        const auto scalar = cp437::next_utf8(text, pos);
        if (!scalar) {
            error = "key script: not UTF-8 text at byte " + std::to_string(start + 1);
            return false;
        }
        if (*scalar == U'\n' || *scalar == U'\r') continue;
        // These codes skip the code page lookup and keep their value: 3 is Ctrl+C, 0x7F is
        // Ctrl+Backspace.
        if (*scalar < 0x20 || *scalar == 0x7F) {
            parsed.push_back({Key::character(static_cast<std::uint8_t>(*scalar)), false});
            continue;
        }
        const auto byte = cp437::from_unicode(*scalar);
        if (!byte) {
            error = "key script: \"" + std::string(text.substr(start, pos - start)) +
                    "\" is not a code page 437 character";
            return false;
        }
        parsed.push_back({Key::character(*byte), false});
    }
    keys.insert(keys.end(), parsed.begin(), parsed.end());
    return true;
}

Keyboard::Keyboard(Backend& backend, const Screen& screen) : backend_(backend), screen_(screen) {}

// Replaces what is left of an earlier script but not the type-ahead. Even an empty list sets
// scripted_, so that a waiting read without type-ahead then throws ScriptEnded.
void Keyboard::set_script(std::vector<ScriptKey> keys) {
    script_.assign(keys.begin(), keys.end());
    scripted_ = true;
}

// Type-ahead keys come back as not eager, so a script made from this list keeps them for waiting
// reads.
std::vector<ScriptKey> Keyboard::pending_keys() const {
    std::vector<ScriptKey> keys;
    for (Key key : typeahead_)
        keys.push_back({key, false});
    keys.insert(keys.end(), script_.begin(), script_.end());
    return keys;
}

Key Keyboard::remember(Key key) {
    if (key.extended) last_scan_ = key.code;
    return key;
}

Key Keyboard::logged(Key key) {
    if (log_ != nullptr) *log_ << key_name(key) << '\n' << std::flush;
    return key;
}

// The next key that a waiting read may take, apart from the type-ahead.
std::optional<Key> Keyboard::read_waiting(int timeout_ms) {
    throw_if_terminated();
    // A question met during long work is not hidden by the work's progress line; a pause
    // of the work keeps the line, which says it is paused.
    if (!holding_) backend_.clear_overlay();
    backend_.flush(screen_);
    if (!script_.empty()) {
        const Key key = script_.front().key;
        script_.pop_front();
        return logged(key);
    }
    if (scripted_ || !backend_.interactive()) throw ScriptEnded();
    const auto key = backend_.read_key(timeout_ms);
    throw_if_terminated();
    // A keyboard that ends while waiting without limit ends the program as the script does.
    if (!key && timeout_ms < 0) throw ScriptEnded();
    if (key) logged(*key);
    return key;
}

// A key that is already there for a read that does not wait, apart from the type-ahead.
std::optional<Key> Keyboard::read_not_waiting() {
    if (!script_.empty()) {
        // A key that is not eager also holds back the eager ones behind it, which keeps the script
        // in order.
        if (!script_.front().eager) return std::nullopt;
        const Key key = script_.front().key;
        script_.pop_front();
        return logged(key);
    }
    if (!backend_.interactive()) {
        backend_.between_units();
        return std::nullopt;
    }
    const auto key = backend_.read_key(0);
    if (key) logged(*key);
    return key;
}

Key Keyboard::wait() {
    if (!typeahead_.empty()) {
        const Key key = typeahead_.front();
        typeahead_.pop_front();
        return remember(key);
    }
    // Without a time limit read_waiting returns a key or throws, so the result can be
    // dereferenced.
    return remember(*read_waiting(-1));
}

std::optional<Key> Keyboard::wait_for(int timeout_ms) {
    if (!typeahead_.empty()) {
        const Key key = typeahead_.front();
        typeahead_.pop_front();
        return remember(key);
    }
    const auto key = read_waiting(timeout_ms);
    if (key) remember(*key);
    return key;
}

std::optional<Key> Keyboard::poll() {
    throw_if_terminated();
    if (!typeahead_.empty()) {
        const Key key = typeahead_.front();
        typeahead_.pop_front();
        return remember(key);
    }
    const auto key = read_not_waiting();
    if (key) remember(*key);
    return key;
}

void Keyboard::throw_if_terminated() {
    if (const int signal = platform::termination_signal(); signal != 0) throw Terminated(signal);
}

bool Keyboard::break_requested() {
    if (platform::termination_signal() != 0) return true;
    // A Ctrl+C that output's look-ahead put into the type-ahead still stops the work.
    if (!typeahead_.empty() && typeahead_.front().is(ascii::kCtrlC)) {
        typeahead_.pop_front();
        return true;
    }
    auto key = read_not_waiting();
    if (!key) return false;
    if (key->is(ascii::kCtrlS)) {
        holding_ = true;
        if (pause_listener_) pause_listener_(true);
        const auto went_on = [this] {
            holding_ = false;
            if (pause_listener_) pause_listener_(false);
        };
        try {
            key = read_waiting(-1);
        } catch (const Terminated&) {
            went_on();
            return true;  // a signal during the pause ends the work as Ctrl+C does
        } catch (...) {
            went_on();
            throw;
        }
        went_on();
    }
    return key->is(ascii::kCtrlC);
}

// Takes one key a call, or two when the first is Ctrl+S. The scan code is noted later, when a read
// takes the key from the type-ahead.
void Keyboard::look_ahead() {
    const auto key = read_not_waiting();
    if (!key) return;
    if (key->is(ascii::kCtrlS)) {
        read_waiting(-1);
        return;
    }
    typeahead_.push_back(*key);
}

bool Keyboard::ctrl_c_typed_ahead() {
    if (platform::termination_signal() != 0) return true;
    look_ahead();
    const auto ctrl_c = std::find_if(typeahead_.begin(), typeahead_.end(),
                                     [](Key key) { return key.is(ascii::kCtrlC); });
    if (ctrl_c == typeahead_.end()) return false;
    // With a, b, Ctrl+C, d waiting, the first three go and d stays for the next prompt.
    typeahead_.erase(typeahead_.begin(), ctrl_c + 1);
    return true;
}

void Keyboard::push_front(Key key) {
    typeahead_.push_front(key);
}

// Looks at neither the type-ahead nor the backend, and leaves last_scan_ as it was.
std::optional<Key> Keyboard::take_eager() {
    if (script_.empty() || !script_.front().eager) return std::nullopt;
    const Key key = script_.front().key;
    script_.pop_front();
    return logged(key);
}

}  // namespace tuvo
