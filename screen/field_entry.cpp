// Field entry: the typed-value editor of the screen layer, with its key traps,
// echo and erase, the numeric, hidden, raw and poll options, and number entry.
#include "screen/field_entry.h"

#include <charconv>

namespace tuvo {
namespace {

// Stands for any extended key in the text of a raw entry, which has one byte per key; the result's
// key field tells the keys apart.
constexpr std::uint8_t kExtendedAsCharacter = 0xFF;

bool printable(std::uint8_t c) {
    // Codes from 80h up pass too, so accented code page 437 letters can be typed.
    return c >= 0x20 && c != ascii::kCtrlBackspace;
}

bool numeric_text_char(std::uint8_t c) {
    // Looks at one character alone, so a text such as "1-2" passes; number_entry checks positions
    // itself.
    return (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// The typed characters of one entry and where they stand on the screen, so that
// erasing puts the blank back on the character's own cell even at a window edge.
class TypedField {
  public:
    // Takes the cursor's place as the field's first cell, so the object has to be made before
    // anything is echoed.
    TypedField(Screen& screen, bool hidden)
        : screen_(screen), hidden_(hidden), col_(screen.col()), row_(screen.row()) {}

    const std::string& text() const { return text_; }

    void add(std::uint8_t c) {
        // A hidden entry echoes blanks, so the cursor still moves while text_ keeps the real
        // character.
        const char echo = hidden_ ? ' ' : static_cast<char>(c);
        screen_.write_raw(std::string_view(&echo, 1));
        text_.push_back(static_cast<char>(c));
    }

    void erase_last() {
        if (text_.empty()) return;
        text_.pop_back();
        // After the pop the length is the index of the removed character: with the field at column
        // 10, erasing the "c" of "abc" goes to column 12. The row stays row_, so the field is
        // taken to lie on one row.
        const int col = col_ + static_cast<int>(text_.size());
        screen_.move_to(col, row_);
        screen_.write(" ");
        // Writing the blank moved the cursor on, so it is put back for the next character.
        screen_.move_to(col, row_);
    }

    void erase_all() {
        while (!text_.empty())
            erase_last();
    }

  private:
    Screen& screen_;
    bool hidden_;
    int col_;
    int row_;
    std::string text_;
};

std::optional<Key> first_key(Keyboard& keyboard, const FieldOptions& options) {
    // The poll options govern only the first key. Once one has come, run_entry waits for the
    // others without a limit.
    if (!options.poll) return keyboard.wait();
    if (options.idle_ms > 0) return keyboard.wait_for(options.idle_ms);
    return keyboard.poll();
}

// The loop shared by text and number entries; accepts says whether a printable
// character may be stored after the text typed so far.
template <typename Accepts>
FieldResult run_entry(Screen& screen, Keyboard& keyboard, std::size_t capacity,
                      const KeyTraps* traps, const FieldOptions& options, Accepts accepts) {
    FieldResult result;
    auto key = first_key(keyboard, options);
    if (!key) {
        result.end = FieldResult::End::no_key;
        return result;
    }
    TypedField field(screen, options.hidden);
    for (;; key = keyboard.wait()) {
        // Traps count only while nothing is typed, and come before the editing keys, so a trapped
        // Enter ends an empty field as trapped. After "A" the same key is handled as an ordinary
        // one; once the field is erased again, it traps again.
        if (traps != nullptr && field.text().empty() && traps->traps(*key)) {
            result.end = FieldResult::End::trapped;
            result.key = *key;
            return result;
        }
        // Handled before the code is looked at, so an extended key's code is never taken for a
        // character; the key erases one character instead.
        if (key->extended) {
            field.erase_last();
        } else if (key->is(ascii::kEnter)) {
            break;
        } else if (key->is(ascii::kBackspace) || key->is(ascii::kCtrlBackspace)) {
            field.erase_last();
        } else if (key->is(ascii::kCtrlX)) {
            field.erase_all();
        } else if (printable(key->code) && field.text().size() < capacity &&
                   accepts(field.text(), key->code)) {
            field.add(key->code);
            // With the screen's trimmed() on, the character that fills the field ends the entry.
            // Otherwise further characters are ignored until Enter or an erasing key.
            if (screen.trimmed() && field.text().size() == capacity) break;
        }
    }
    result.end = FieldResult::End::entered;
    result.text = field.text();
    return result;
}

}  // namespace

KeyTraps& KeyTraps::trap(std::uint8_t character) {
    // Codes from 128 up are ignored, and traps() reports them as not trapped.
    if (character < 128) chars_.set(character);
    return *this;
}

KeyTraps& KeyTraps::trap_extended() {
    extended_ = true;
    return *this;
}

void KeyTraps::clear() {
    chars_.reset();
    extended_ = false;
}

bool KeyTraps::traps(Key key) const {
    // Extended keys are trapped all together or not at all; their codes are not compared with the
    // trapped characters.
    if (key.extended) return extended_;
    return key.code < 128 && chars_.test(key.code);
}

FieldResult field_entry(Screen& screen, Keyboard& keyboard, std::size_t capacity,
                        const KeyTraps& traps, FieldOptions options) {
    // A raw entry takes a single key and returns it with no echo or editing; capacity and the
    // numeric and hidden options play no part.
    if (options.raw) {
        FieldResult result;
        const auto key = first_key(keyboard, options);
        if (!key) {
            result.end = FieldResult::End::no_key;
            return result;
        }
        // Set before the trap test, so that both a trapped and a raw end carry the key.
        result.key = *key;
        if (traps.traps(*key)) {
            result.end = FieldResult::End::trapped;
            return result;
        }
        result.end = FieldResult::End::raw;
        result.text.push_back(static_cast<char>(key->extended ? kExtendedAsCharacter : key->code));
        return result;
    }
    return run_entry(screen, keyboard, capacity, &traps, options,
                     [&](const std::string&, std::uint8_t c) {
                         return !options.numeric || numeric_text_char(c);
                     });
}

Key read_raw_key(Screen& screen, Keyboard& keyboard) {
    FieldOptions options;
    options.raw = true;
    // The empty traps let every key through as raw, and the capacity of 1 is not looked at in raw
    // mode.
    return field_entry(screen, keyboard, 1, {}, options).key;
}

NumberResult number_entry(Screen& screen, Keyboard& keyboard, std::size_t digits, int decimals) {
    // The sign may stand only first, and one point may be typed when decimals is above 0. Sign and
    // point count towards digits: with 5, "-12.5" fills the field.
    const auto accepts = [decimals](const std::string& typed, std::uint8_t c) {
        if (c >= '0' && c <= '9') return true;
        if (c == '-') return typed.empty();
        if (c == '.') return decimals > 0 && typed.find('.') == std::string::npos;
        return false;
    };
    // Without traps, and with default options, the entry cannot end as trapped.
    const FieldResult entry = run_entry(screen, keyboard, digits, nullptr, {}, accepts);
    NumberResult result;
    result.text = entry.text;
    const char* begin = result.text.data();
    const char* end = begin + result.text.size();
    // An empty text or a lone "-" is no number, and one out of range does not fit; the value is
    // then 0, while the text stays as typed.
    if (std::from_chars(begin, end, result.value).ec != std::errc{}) result.value = 0;
    return result;
}

void show_item(Screen& screen, Keyboard& keyboard, std::string_view value, std::size_t capacity) {
    screen.write_item(value, capacity);
    keyboard.look_ahead();
}

}  // namespace tuvo
