// The child's terminal. As long as the child writes plain text (printable ASCII,
// carriage return, line feed, tab, backspace, bell) it goes straight into the
// screen, as fast as it comes; the first byte of anything else hands the
// terminal to libvterm for the rest of the run, through the guard that keeps
// from it what it mishandles.
//
// To start from the screen as it stands then, every cell of libvterm's screen is
// first written with a stand-in character from a private-use plane that names
// the cell's place in a copy of TUVO's screen; a cell that still holds a
// stand-in when it is copied back (after a scroll, or when a full-screen program
// leaves the alternate screen) gets the original cell, character and attribute
// exactly as they were. (A child that writes those private-use characters itself
// shows the screen's own cells there.)
#include "command/shell/child_terminal.h"

#include <vterm.h>

#include <algorithm>
#include <array>
#include <vector>

#include "command/shell/terminal_guard.h"
#include "platform/cp437.h"
#include "screen/cell.h"
#include "screen/cga_palette.h"

namespace tuvo {
namespace {

constexpr int kColumns = Screen::kColumns;
constexpr std::uint32_t kStandInBase = 0x100000;  // plane 16, private use
constexpr std::uint32_t kSecondHalfOfWide = 0xFFFFFFFF;
constexpr std::size_t kPendingInputLimit = 1 << 20;

// libvterm's palette is in ANSI order (1 red, 4 blue); the attribute byte's in CGA order.
constexpr std::array<std::uint8_t, 8> kAnsiToCga = {0, 4, 2, 6, 1, 5, 3, 7};

// Extended keys by BIOS scan code: a run of count codes from first maps to a run of
// libvterm keys from key, with a modifier.
struct ExtendedKeyRun {
    std::uint8_t first;
    std::uint8_t count;
    int key;
    int modifier;
};
constexpr int kShift = VTERM_MOD_SHIFT;
constexpr int kCtrl = VTERM_MOD_CTRL;
constexpr int kAlt = VTERM_MOD_ALT;
constexpr ExtendedKeyRun kExtendedKeys[] = {
    {scan::kF1, 10, VTERM_KEY_FUNCTION(1), 0},
    {84, 10, VTERM_KEY_FUNCTION(1), kShift},
    {scan::kCtrlF1, 10, VTERM_KEY_FUNCTION(1), kCtrl},
    {104, 10, VTERM_KEY_FUNCTION(1), kAlt},
    {133, 2, VTERM_KEY_FUNCTION(11), 0},
    {135, 2, VTERM_KEY_FUNCTION(11), kShift},
    {137, 2, VTERM_KEY_FUNCTION(11), kCtrl},
    {139, 2, VTERM_KEY_FUNCTION(11), kAlt},
    {scan::kHome, 1, VTERM_KEY_HOME, 0},
    {scan::kUp, 1, VTERM_KEY_UP, 0},
    {scan::kPgUp, 1, VTERM_KEY_PAGEUP, 0},
    {scan::kLeft, 1, VTERM_KEY_LEFT, 0},
    {scan::kRight, 1, VTERM_KEY_RIGHT, 0},
    {scan::kEnd, 1, VTERM_KEY_END, 0},
    {scan::kDown, 1, VTERM_KEY_DOWN, 0},
    {scan::kPgDn, 1, VTERM_KEY_PAGEDOWN, 0},
    {scan::kIns, 1, VTERM_KEY_INS, 0},
    {scan::kDel, 1, VTERM_KEY_DEL, 0},
    {scan::kCtrlLeft, 1, VTERM_KEY_LEFT, kCtrl},
    {scan::kCtrlRight, 1, VTERM_KEY_RIGHT, kCtrl},
    {scan::kCtrlEnd, 1, VTERM_KEY_END, kCtrl},
    {118, 1, VTERM_KEY_PAGEDOWN, kCtrl},
    {scan::kCtrlHome, 1, VTERM_KEY_HOME, kCtrl},
    {132, 1, VTERM_KEY_PAGEUP, kCtrl},
    {141, 1, VTERM_KEY_UP, kCtrl},
    {145, 1, VTERM_KEY_DOWN, kCtrl},
    {146, 1, VTERM_KEY_INS, kCtrl},
    {147, 1, VTERM_KEY_DEL, kCtrl},
    {148, 1, VTERM_KEY_TAB, kCtrl},
    {151, 1, VTERM_KEY_HOME, kAlt},
    {152, 1, VTERM_KEY_UP, kAlt},
    {153, 1, VTERM_KEY_PAGEUP, kAlt},
    {155, 1, VTERM_KEY_LEFT, kAlt},
    {157, 1, VTERM_KEY_RIGHT, kAlt},
    {159, 1, VTERM_KEY_END, kAlt},
    {160, 1, VTERM_KEY_DOWN, kAlt},
    {161, 1, VTERM_KEY_PAGEDOWN, kAlt},
    {162, 1, VTERM_KEY_INS, kAlt},
    {163, 1, VTERM_KEY_DEL, kAlt},
    {165, 1, VTERM_KEY_TAB, kAlt},
    {15, 1, VTERM_KEY_TAB, kShift},
    {28, 1, VTERM_KEY_ENTER, kAlt},
    {1, 1, VTERM_KEY_ESCAPE, kAlt},
    {14, 1, VTERM_KEY_BACKSPACE, kAlt},
};

// Alt with a character key: the keys of each keyboard row from its first code.
struct AltLetterRow {
    std::uint8_t first;
    std::string_view letters;
};
constexpr std::array<AltLetterRow, 4> kAltLetters = {{
    {120, "1234567890-="},
    {16, "qwertyuiop"},
    {30, "asdfghjkl"},
    {44, "zxcvbnm"},
}};

// The numeric keypad's keys as the key decoder gives them in application mode.
struct KeypadKey {
    std::uint8_t character;
    VTermKey key;
};
constexpr KeypadKey kKeypadKeys[] = {
    {'0', VTERM_KEY_KP_0},      {'1', VTERM_KEY_KP_1},     {'2', VTERM_KEY_KP_2},
    {'3', VTERM_KEY_KP_3},      {'4', VTERM_KEY_KP_4},     {'5', VTERM_KEY_KP_5},
    {'6', VTERM_KEY_KP_6},      {'7', VTERM_KEY_KP_7},     {'8', VTERM_KEY_KP_8},
    {'9', VTERM_KEY_KP_9},      {'*', VTERM_KEY_KP_MULT},  {'+', VTERM_KEY_KP_PLUS},
    {',', VTERM_KEY_KP_COMMA},  {'-', VTERM_KEY_KP_MINUS}, {'.', VTERM_KEY_KP_PERIOD},
    {'/', VTERM_KEY_KP_DIVIDE}, {'=', VTERM_KEY_KP_EQUAL}, {ascii::kEnter, VTERM_KEY_KP_ENTER},
};

// Characters an xterm sends as a key of its own rather than as the character.
struct CharacterKey {
    std::uint8_t code;
    VTermKey key;
};
constexpr std::array<CharacterKey, 3> kCharacterKeys = {{
    {ascii::kTab, VTERM_KEY_TAB},
    {ascii::kEnter, VTERM_KEY_ENTER},
    {ascii::kEsc, VTERM_KEY_ESCAPE},
}};
// Backspace sends the terminal's erase character, Ctrl+Backspace the other of 08h and 7Fh.
constexpr std::uint8_t kBackspaceByte = 0x08;
constexpr char kEscape = 0x1B;
constexpr std::uint8_t kDeleteByte = 0x7F;

std::uint8_t other_erase_byte(std::uint8_t erase) {
    return erase == kDeleteByte ? kBackspaceByte : kDeleteByte;
}

std::uint8_t nearest_cga(const VTermColor& rgb, std::size_t palette_size) {
    std::size_t best = 0;
    long best_distance = -1;
    for (std::size_t i = 0; i < palette_size; ++i) {
        long dr = rgb.rgb.red - kCgaPalette[i].red;
        long dg = rgb.rgb.green - kCgaPalette[i].green;
        long db = rgb.rgb.blue - kCgaPalette[i].blue;
        long distance = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

void append_number(std::string& out, int n) {
    out += std::to_string(n);
}

void append_cursor_move(std::string& out, int row, int col) {
    out += "\x1b[";
    append_number(out, row);
    out += ';';
    append_number(out, col);
    out += 'H';
}

}  // namespace

struct ChildTerminal::State {
    explicit State(Screen& target) : screen(target), rows(target.rows()) {}
    ~State() {
        if (vterm) vterm_free(vterm);
        if (key_encoder) vterm_free(key_encoder);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    Screen& screen;
    int rows;
    std::uint8_t default_fg = 7;
    std::uint8_t default_bg = 0;
    std::string to_child;
    std::uint8_t erase_character = 0x7F;
    bool fed = false;
    bool bell = false;

    // The plain-text path's cursor, from 0, and the deferred wrap of the last column.
    int row = 0;
    int col = 0;
    bool wrap_pending = false;
    char last_plain = 0;  // the last character written, for a REP once the emulator runs

    // The emulator, once the child wrote more than plain text.
    VTerm* vterm = nullptr;
    VTermScreen* vterm_screen = nullptr;
    std::vector<Cell> original;  // the screen as it stood when the emulator took over
    VTermRect changed{0, 0, 0, 0};
    TerminalGuard guard;
    std::string guarded;  // what the guard let through of the last piece of output
    // Encodes keys while there is no emulator (the child has changed no mode yet).
    VTerm* key_encoder = nullptr;

    // Key sequences the user typed, decoded to be sent again in the child's modes.
    KeyParser typed_keys;
    bool lone_escape_typed = false;  // the last byte typed was an ESC that began a sequence

    Cell blank() const {
        return Cell{U' ', static_cast<std::uint8_t>(default_fg | (default_bg << 4))};
    }

    // --- keys -----------------------------------------------------------------------
    // Encodes a key through the emulator, which knows the modes the child set;
    // modifiers (libvterm's bits) add to those of the key itself.
    bool send_key(Key key, int modifiers) {
        VTerm* vt = encoder();
        if (key.extended) {
            for (const ExtendedKeyRun& run : kExtendedKeys) {
                if (key.code < run.first || key.code >= run.first + run.count) continue;
                vterm_keyboard_key(vt, static_cast<VTermKey>(run.key + (key.code - run.first)),
                                   static_cast<VTermModifier>(run.modifier | modifiers));
                return true;
            }
            for (const AltLetterRow& keys : kAltLetters) {
                if (key.code >= keys.first && key.code < keys.first + keys.letters.size()) {
                    vterm_keyboard_unichar(
                        vt, static_cast<unsigned char>(keys.letters[key.code - keys.first]),
                        VTERM_MOD_ALT);
                    return true;
                }
            }
            return false;
        }
        if (key.code == 0) return false;
        for (const CharacterKey& special : kCharacterKeys) {
            if (key.code == special.code) {
                vterm_keyboard_key(vt, special.key, VTERM_MOD_NONE);
                return true;
            }
        }
        if (key.code == ascii::kBackspace || key.code == ascii::kCtrlBackspace) {
            bool erase = key.code == ascii::kBackspace;
            char byte =
                static_cast<char>(erase ? erase_character : other_erase_byte(erase_character));
            on_output(&byte, 1, this);
            return true;
        }
        std::uint32_t ch = key.code < 0x80 ? key.code : cp437::to_unicode(key.code);
        vterm_keyboard_unichar(vt, ch, VTERM_MOD_NONE);
        return true;
    }

    // Sends the keys decoded from what the user typed: a keypad key as the
    // keypad's, an Alt key with the character as typed (its case kept), any
    // other with the modifiers the terminal reported.
    void send_typed_keys() {
        while (std::optional<TypedKey> typed = typed_keys.next_typed()) {
            const auto modifiers = static_cast<VTermModifier>(typed->modifiers);
            if (typed->keypad) {
                auto pad = std::find_if(
                    std::begin(kKeypadKeys), std::end(kKeypadKeys),
                    [&](const KeypadKey& k) { return k.character == typed->key.code; });
                if (pad != std::end(kKeypadKeys)) {
                    vterm_keyboard_key(encoder(), pad->key, modifiers);
                    continue;
                }
            }
            if (typed->typed_character != 0) {
                vterm_keyboard_unichar(encoder(), typed->typed_character, modifiers);
                continue;
            }
            send_key(typed->key, typed->key.extended ? typed->modifiers : 0);
        }
    }

    // --- the plain-text path ----------------------------------------------------
    // Printable ASCII and the controls that only move the cursor or ring the bell
    // change nothing but cells and the cursor, so they are written straight into
    // the screen exactly as the emulator would write them. Returns how many bytes
    // were taken: the rest needs the emulator.
    std::size_t feed_plain(std::span<const char> bytes) {
        const std::uint8_t attr = blank().attr;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte >= 0x20 && byte < 0x7F) {
                if (wrap_pending) {
                    plain_line_feed();
                    col = 0;
                    wrap_pending = false;
                }
                screen.cell_at(col + 1, row + 1) = Cell{static_cast<char32_t>(byte), attr};
                last_plain = static_cast<char>(byte);
                if (col + 1 >= kColumns) {
                    wrap_pending = true;
                } else {
                    ++col;
                }
                continue;
            }
            switch (byte) {
                case '\r':
                    move_plain_cursor(0);
                    break;
                case '\n':
                case '\v':
                case '\f':
                    plain_line_feed();
                    break;
                case '\t':
                    // To the next tab stop (every 8 columns), never past the last column.
                    if (col < kColumns - 1)
                        move_plain_cursor(std::min((col / 8 + 1) * 8, kColumns - 1));
                    break;
                case '\b':
                    if (col > 0) move_plain_cursor(col - 1);
                    break;
                case '\a':
                    bell = true;
                    break;
                default:
                    return i;
            }
        }
        return bytes.size();
    }

    void move_plain_cursor(int new_col) {
        if (new_col != col) wrap_pending = false;  // a move cancels the deferred wrap
        col = new_col;
    }

    // Down a row; on the last row the whole screen scrolls, its top row into the
    // transcript, and a blank row comes in (the cursor did not move: a deferred wrap stays).
    void plain_line_feed() {
        if (row < rows - 1) {
            ++row;
            wrap_pending = false;
            return;
        }
        screen.move_to(1, rows);
        screen.line_feed();
        for (int c = 1; c <= kColumns; ++c)
            screen.cell_at(c, rows) = blank();
    }

    // --- the emulator -------------------------------------------------------------
    VTerm* new_vterm(int height) {
        VTerm* vt = vterm_new(height, kColumns);
        vterm_set_utf8(vt, 1);
        vterm_output_set_callback(vt, on_output, this);
        return vt;
    }

    // The emulator takes over from the plain-text path: every cell of its screen
    // gets the stand-in of the screen's cell, and the cursor (with a deferred wrap
    // made again by rewriting the last column's stand-in) goes where it was.
    void start_emulator() {
        if (last_plain != 0) guard.set_last_character(last_plain);
        original.clear();
        original.reserve(static_cast<std::size_t>(rows * kColumns));
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= kColumns; ++c)
                original.push_back(screen.cell(c, r));
        }
        vterm = new_vterm(rows);
        vterm_screen = vterm_obtain_screen(vterm);
        vterm_screen_set_callbacks(vterm_screen, &kCallbacks, this);
        vterm_screen_set_damage_merge(vterm_screen, VTERM_DAMAGE_SCREEN);
        vterm_screen_enable_altscreen(vterm_screen, 1);
        vterm_screen_reset(vterm_screen, 1);

        std::string seed;
        seed.reserve(static_cast<std::size_t>(rows * (kColumns * 4 + 8)) + 32);
        for (int r = 0; r < rows; ++r) {
            append_cursor_move(seed, r + 1, 1);
            for (int c = 0; c < kColumns; ++c)
                cp437::append_utf8(seed, stand_in(r, c));
        }
        append_cursor_move(seed, row + 1, col + 1);
        if (wrap_pending) cp437::append_utf8(seed, stand_in(row, col));
        vterm_input_write(vterm, seed.data(), seed.size());
        vterm_screen_flush_damage(vterm_screen);
        changed = VTermRect{0, 0, 0, 0};
    }

    static char32_t stand_in(int r, int c) {
        return static_cast<char32_t>(kStandInBase + static_cast<std::uint32_t>(r * kColumns + c));
    }

    VTerm* encoder() {
        if (vterm) return vterm;
        if (!key_encoder) {
            key_encoder = new_vterm(1);
            vterm_screen_reset(vterm_obtain_screen(key_encoder), 1);
        }
        return key_encoder;
    }

    void mark_changed(const VTermRect& rect) {
        if (changed.start_row >= changed.end_row || changed.start_col >= changed.end_col) {
            changed = rect;
            return;
        }
        changed.start_row = std::min(changed.start_row, rect.start_row);
        changed.end_row = std::max(changed.end_row, rect.end_row);
        changed.start_col = std::min(changed.start_col, rect.start_col);
        changed.end_col = std::max(changed.end_col, rect.end_col);
    }

    std::uint8_t colour(VTermColor value, std::size_t palette_size) const {
        if (VTERM_COLOR_IS_INDEXED(&value) && value.indexed.idx < 16) {
            std::uint8_t index = value.indexed.idx;
            auto cga = static_cast<std::uint8_t>(kAnsiToCga[index & 7] | (index & 8));
            return palette_size == 8 ? static_cast<std::uint8_t>(cga & 7) : cga;
        }
        vterm_screen_convert_color_to_rgb(vterm_screen, &value);
        return nearest_cga(value, palette_size);
    }

    Cell cell_from(const VTermScreenCell& cell) const {
        std::uint32_t ch = cell.chars[0];
        if (ch >= kStandInBase && ch - kStandInBase < original.size()) {
            return original[ch - kStandInBase];
        }
        std::uint8_t fg = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) ? default_fg : colour(cell.fg, 16);
        std::uint8_t bg = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) ? default_bg : colour(cell.bg, 8);
        if (cell.attrs.reverse) {
            std::uint8_t shown_fg = bg;
            bg = static_cast<std::uint8_t>(fg & 7);
            fg = shown_fg;
        }
        if (cell.attrs.bold) fg = static_cast<std::uint8_t>(fg | 8);
        Cell result;
        result.attr = static_cast<std::uint8_t>(fg | (bg << 4) | (cell.attrs.blink ? 0x80 : 0));
        // An empty cell, and the right half of a double-width character, show a blank.
        result.ch = ch == 0 || ch == kSecondHalfOfWide ? U' ' : static_cast<char32_t>(ch);
        result.wide = cell.width == 2;
        result.wide_tail = ch == kSecondHalfOfWide;
        if (ch != 0 && ch != kSecondHalfOfWide) {
            for (int i = 1; i < VTERM_MAX_CHARS_PER_CELL && i <= Cell::kMaxMarks; ++i) {
                if (cell.chars[i] == 0) break;
                result.marks[static_cast<std::size_t>(i - 1)] = cell.chars[i];
            }
        }
        return result;
    }

    void whole_screen_changed() { mark_changed(VTermRect{0, rows, 0, kColumns}); }

    // Copies the emulator's changed cells and cursor into the screen.
    void update_from_emulator() {
        vterm_screen_flush_damage(vterm_screen);
        for (int r = changed.start_row; r < changed.end_row; ++r) {
            for (int c = changed.start_col; c < changed.end_col; ++c) {
                VTermScreenCell cell{};
                vterm_screen_get_cell(vterm_screen, VTermPos{r, c}, &cell);
                screen.cell_at(c + 1, r + 1) = cell_from(cell);
            }
        }
        changed = VTermRect{0, 0, 0, 0};
        VTermPos cursor{};
        vterm_state_get_cursorpos(vterm_obtain_state(vterm), &cursor);
        row = cursor.row;
        col = cursor.col;
    }

    static int on_damage(VTermRect rect, void* user) {
        static_cast<State*>(user)->mark_changed(rect);
        return 1;
    }

    // A row leaves the top of the whole screen: TUVO's screen scrolls the same row
    // off, so that it reaches the transcript; the whole screen is copied afresh later.
    static int on_push_line(int columns, const VTermScreenCell* cells, void* user) {
        auto& state = *static_cast<State*>(user);
        for (int c = 0; c < kColumns; ++c) {
            state.screen.cell_at(c + 1, 1) =
                c < columns ? state.cell_from(cells[c]) : state.blank();
        }
        state.screen.move_to(1, state.rows);
        state.screen.line_feed();
        state.whole_screen_changed();
        return 1;
    }

    static int on_bell(void* user) {
        static_cast<State*>(user)->bell = true;
        return 1;
    }

    static void on_output(const char* bytes, std::size_t length, void* user) {
        auto& state = *static_cast<State*>(user);
        if (state.to_child.size() + length <= kPendingInputLimit) {
            state.to_child.append(bytes, length);
        }
    }

    static constexpr VTermScreenCallbacks kCallbacks = {
        on_damage,
        nullptr,  // moverect: moved cells are reported as damage
        nullptr,  // movecursor: the cursor is read at each update
        nullptr,  // settermprop
        on_bell,
        nullptr,  // resize
        on_push_line,
        nullptr,  // sb_popline
    };
};

ChildTerminal::ChildTerminal(Screen& screen, std::uint8_t erase_character)
    : state_(std::make_unique<State>(screen)) {
    State& s = *state_;
    s.erase_character = erase_character;
    s.typed_keys = KeyParser(erase_character);
    s.guard.set_size(s.rows, kColumns);
    const WindowState& window = screen.state();
    int cursor_col = std::clamp(window.origin_col + window.col - 1, 1, kColumns);
    int cursor_row = std::clamp(window.origin_row + window.row - 1, 1, s.rows);
    screen.full_window();
    screen.move_to(cursor_col, cursor_row);
    std::uint8_t attribute = screen.attribute();
    s.default_fg = static_cast<std::uint8_t>(attribute & 0x0F);
    s.default_bg = static_cast<std::uint8_t>((attribute >> 4) & 0x07);
    s.row = cursor_row - 1;
    s.col = cursor_col - 1;
}

ChildTerminal::~ChildTerminal() = default;

void ChildTerminal::feed(std::span<const char> bytes) {
    if (bytes.empty()) return;
    State& s = *state_;
    s.fed = true;
    if (!s.vterm) {
        std::size_t taken = s.feed_plain(bytes);
        if (taken == bytes.size()) return;
        s.start_emulator();
        bytes = bytes.subspan(taken);
    }
    s.guarded.clear();
    s.guard.pass(bytes, s.guarded);
    vterm_input_write(s.vterm, s.guarded.data(), s.guarded.size());
    std::string replies = s.guard.take_replies();
    if (!replies.empty()) State::on_output(replies.data(), replies.size(), &s);
}

bool ChildTerminal::send_key(Key key) {
    return state_->send_key(key, 0);
}

void ChildTerminal::send_bytes(std::span<const char> bytes) {
    State::on_output(bytes.data(), bytes.size(), state_.get());
}

void ChildTerminal::type(std::span<const char> bytes) {
    State& s = *state_;
    for (char byte : bytes) {
        const bool after_lone_escape = s.lone_escape_typed;
        s.lone_escape_typed = false;
        // Alt with a character beyond ASCII (ESC and UTF-8) goes on as typed: the
        // decoder knows only code page 437.
        if (after_lone_escape && static_cast<unsigned char>(byte) >= 0x80) {
            s.typed_keys.timeout_elapsed();
            s.send_typed_keys();
        }
        if (!s.typed_keys.pending() && byte != kEscape) {
            State::on_output(&byte, 1, &s);
            continue;
        }
        s.lone_escape_typed = !s.typed_keys.pending() && byte == kEscape;
        s.typed_keys.feed(static_cast<std::uint8_t>(byte));
        s.send_typed_keys();
    }
}

bool ChildTerminal::typing_pending() const {
    return state_->typed_keys.pending();
}

void ChildTerminal::typing_timed_out() {
    state_->typed_keys.timeout_elapsed();
    state_->send_typed_keys();
}

const std::string& ChildTerminal::pending_input() const {
    return state_->to_child;
}

void ChildTerminal::consume_input(std::size_t count) {
    state_->to_child.erase(0, std::min(count, state_->to_child.size()));
}

bool ChildTerminal::changed() const {
    return state_->fed || state_->bell;
}

void ChildTerminal::update_screen() {
    State& s = *state_;
    if (s.vterm) s.update_from_emulator();
    s.screen.move_to(s.col + 1, s.row + 1);
    if (s.bell) s.screen.bell();
    s.bell = false;
    s.fed = false;
}

}  // namespace tuvo
