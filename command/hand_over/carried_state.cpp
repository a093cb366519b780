// The byte encoding of the carried state: little-endian integers, strings
// with a 32-bit length, fields in one fixed order. The reader checks every
// length and range against the bytes that are there, so a truncated or foreign
// block is refused instead of being half-applied.
#include "command/hand_over/carried_state.h"

#include <cstring>

namespace tuvo {
namespace {

// Turns a carried state into one flat block of bytes and back. A single field list,
// carried_fields, runs with either a Writer or a Reader, so the order of the fields is written
// down once for both directions. The magic bytes, the version and the row count stand in front of
// that list, and decoding settles them first because the row count fixes how many cells follow.
// Reader's damage flag stays set once a read fails, so the field list runs on without testing for
// errors and decode_carried_state looks at the flag at the end.
constexpr std::array<std::uint8_t, 8> kMagic = {'T', 'U', 'V', 'O', 'C', 'S', 0, 0};
constexpr std::size_t kMaxString = 1 << 20;
constexpr std::size_t kMaxItems = 1 << 20;

// Writes each field it is shown; the range and validity checks the reader makes
// are no-ops here, so one field list serves both directions.
class Writer {
  public:
    void u8(std::uint8_t v) { out_.push_back(v); }
    void flag(bool v) { u8(v ? 1 : 0); }
    void ch(char c) { u8(static_cast<std::uint8_t>(c)); }
    // Lowest byte first on any host: 0x01020304 goes out as 04 03 02 01, and Reader::u32 shifts
    // the bytes back into place.
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            u8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i)
            u8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void i32(int v) { u32(static_cast<std::uint32_t>(v)); }
    void i32(int v, int, int) { i32(v); }
    void code_point(char32_t c) { u32(static_cast<std::uint32_t>(c)); }
    void str(const std::string& s) {
        u32(static_cast<std::uint32_t>(s.size()));
        out_.insert(out_.end(), s.begin(), s.end());
    }
    // A present but empty string takes five bytes, 01 00 00 00 00, and an absent one the single
    // byte 00, so the two stay distinct.
    void opt(const std::optional<std::string>& s) {
        flag(s.has_value());
        if (s) str(*s);
    }
    // A count, then each item.
    template <class T, class Each>
    void sequence(const std::vector<T>& items, std::size_t, Each each) {
        u32(static_cast<std::uint32_t>(items.size()));
        for (const T& item : items)
            each(item);
    }
    void check(bool) {}
    std::vector<std::uint8_t> take() { return std::move(out_); }

  private:
    std::vector<std::uint8_t> out_;
};

// Reads each field it is shown into place; any length, range or check that
// fails marks the whole block as damaged.
class Reader {
  public:
    explicit Reader(const std::vector<std::uint8_t>& in) : in_(in) {}

    bool ok() const { return ok_; }
    bool at_end() const { return pos_ == in_.size(); }
    // Reads go through here or through str, and neither moves pos_ past the end, so in_.size() -
    // pos_ cannot wrap. Past the end this yields 0 and clears ok_ instead of stopping the caller.
    std::uint8_t u8() {
        if (pos_ >= in_.size()) {
            ok_ = false;
            return 0;
        }
        return in_[pos_++];
    }
    void u8(std::uint8_t& v) { v = u8(); }
    void flag(bool& v) {
        const std::uint8_t byte = u8();
        if (byte > 1) ok_ = false;
        v = byte == 1;
    }
    void ch(char& c) { c = static_cast<char>(u8()); }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(u8()) << (8 * i);
        return v;
    }
    void u32(std::uint32_t& v) { v = u32(); }
    void u64(std::uint64_t& v) {
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<std::uint64_t>(u8()) << (8 * i);
    }
    void i32(int& v) { v = static_cast<int>(u32()); }
    void i32(int& v, int lo, int hi) {
        i32(v);
        check(v >= lo && v <= hi);
    }
    // A character beyond Unicode is shown as "?".
    void code_point(char32_t& c) {
        // A value above 0x10FFFF is replaced without clearing ok_, unlike in the range checks, so
        // one odd cell does not cost the whole block.
        const std::uint32_t v = u32();
        c = v <= 0x10FFFF ? static_cast<char32_t>(v) : U'?';
    }
    void str(std::string& s) {
        const std::uint32_t n = u32();
        // ok_ is tested first because a length cut off by the end of the block comes back with
        // zeros for its missing bytes and could look valid.
        if (!ok_ || n > kMaxString || n > in_.size() - pos_) {
            ok_ = false;
            s.clear();
            return;
        }
        s.assign(reinterpret_cast<const char*>(in_.data() + pos_), n);
        pos_ += n;
    }
    void opt(std::optional<std::string>& s) {
        bool present = false;
        flag(present);
        s.reset();
        if (!present) return;
        s.emplace();
        str(*s);
    }
    // A count of items that each take at least min_bytes, checked against what
    // is left, then each item until the count or the first damage.
    template <class T, class Each>
    void sequence(std::vector<T>& items, std::size_t min_bytes, Each each) {
        const std::uint32_t n = u32();
        // The count limit keeps the product small: with min_bytes at 4 it reaches 4,194,304 at
        // most. With 8 bytes left, a count of 3 at 3 bytes each needs 9 and is refused before
        // reserve allocates anything.
        if (n > kMaxItems || n * min_bytes > in_.size() - pos_) {
            ok_ = false;
            return;
        }
        items.reserve(n);
        for (std::uint32_t i = 0; i < n && ok_; ++i) {
            T item;
            each(item);
            items.push_back(std::move(item));
        }
    }
    void check(bool holds) {
        if (!holds) ok_ = false;
    }

  private:
    const std::vector<std::uint8_t>& in_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

template <class Io, class Window>
void window_fields(Io& io, Window& s, int rows) {
    io.i32(s.origin_col, 1, Screen::kColumns);
    io.i32(s.origin_row, 1, rows);
    io.i32(s.width, 1, Screen::kColumns);
    io.i32(s.height, 1, rows);
    io.i32(s.col, 1, Screen::kColumns);
    io.i32(s.row, 1, rows);
    io.u8(s.fg);
    io.u8(s.bg);
    io.flag(s.reverse);
    io.flag(s.bright);
    io.flag(s.blink);
    io.u8(s.fill_char);
}

template <class Io, class SettingsFields>
void settings_fields(Io& io, SettingsFields& s) {
    io.i32(s.normal_fg, 0, 15);
    io.i32(s.normal_bg, 0, 15);
    io.i32(s.menu_fg, 0, 15);
    io.i32(s.menu_bg, 0, 15);
    io.str(s.no_disk);
    io.i32(s.page_length, 0, 999999);
    io.flag(s.page_length_builtin);
    io.i32(s.margin, 0, 999999);
    io.flag(s.margin_builtin);
    io.flag(s.timing);
    io.flag(s.clock);
    io.flag(s.date);
    io.flag(s.menu_window);
    io.flag(s.lock);
    io.flag(s.overlay);
    io.str(s.menu_heading);
    for (auto& line : s.menu_lines)
        io.str(line);
    for (auto& command : s.function_keys)
        io.str(command);
    io.ch(s.command_separator);
    io.i32(s.screen_rows);
    io.check(s.screen_rows == 25 || s.screen_rows == 43);
}

// Every field after the screen's row count, in the block's order. State is
// CarriedState for reading and const CarriedState for writing.
template <class Io, class State>
void carried_fields(Io& io, State& cs) {
    // No count is written for the cells: the reader fills those that decode_carried_state has made
    // from the row count. At five bytes each, 80 columns by 25 rows take 10,000 bytes. Adding,
    // dropping or moving a field in this list has to change kVersion too; otherwise a block of the
    // other layout would pass the version check and be read into the wrong fields.
    for (auto& cell : cs.screen.cells) {
        io.code_point(cell.ch);
        io.u8(cell.attr);
    }
    window_fields(io, cs.screen.window, cs.screen.rows);
    io.sequence(cs.screen.scrolled_off, 4, [&](auto& line) { io.str(line); });

    io.flag(cs.overlay);
    io.ch(cs.work_field);
    io.ch(cs.saved_drive);
    io.str(cs.saved_directory);
    io.ch(cs.second_drive);
    io.str(cs.second_directory);
    io.flag(cs.directory_prompt);
    io.flag(cs.two_line_prompt);
    io.flag(cs.prompt_line_pending);
    io.flag(cs.network_offered);
    io.u8(cs.current_menu);
    for (auto& entry : cs.menu_entries)
        io.u8(entry);
    io.flag(cs.command_file_active);
    io.str(cs.command_file_host_path);
    io.u64(cs.command_file_offset);
    io.str(cs.current_command);
    io.str(cs.input_line);
    io.u32(cs.scan);
    // scan may equal the length, which means that the line is used up.
    io.check(cs.scan <= cs.input_line.size());
    for (auto& line : cs.history)
        io.str(line);
    settings_fields(io, cs.settings);
    io.u32(cs.tree_capacity);
    io.u32(cs.file_list_capacity);
    io.u32(cs.full_size_kb);

    // A drive takes at least 13 bytes, one for the letter and four for each string's length, so 4
    // is a loose lower bound. A min_bytes above the true minimum would refuse valid blocks.
    io.sequence(cs.drives, 4, [&](auto& d) {
        io.ch(d.letter);
        io.str(d.host_root);
        io.str(d.label);
        io.str(d.current_dir);
        io.check(d.letter >= 'A' && d.letter <= 'Z');
    });
    io.ch(cs.current_drive);
    io.flag(cs.headless);
    io.flag(cs.pipe_run);
    io.opt(cs.dump);
    io.opt(cs.dump_attrs);
    io.opt(cs.key_log);
    io.opt(cs.printer);
    io.opt(cs.cwd_file);
    io.flag(cs.deletes_to_trash);
    io.flag(cs.scripted);
    io.sequence(cs.script, 3, [&](auto& key) {
        io.flag(key.key.extended);
        io.u8(key.key.code);
        io.flag(key.eager);
    });
}

}  // namespace

std::vector<std::uint8_t> encode_carried_state(const CarriedState& state) {
    Writer w;
    for (std::uint8_t b : kMagic)
        w.u8(b);
    w.u32(CarriedState::kVersion);
    w.i32(state.screen.rows);
    carried_fields(w, state);
    return w.take();
}

std::optional<CarriedState> decode_carried_state(const std::vector<std::uint8_t>& bytes,
                                                 std::string& error) {
    // Twelve bytes are the least that hold the magic and the version. The size is tested first so
    // that memcmp does not read past the end.
    if (bytes.size() < kMagic.size() + 4 ||
        std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
        error = "not a TUVO carried state";
        return std::nullopt;
    }
    Reader r(bytes);
    for (std::size_t i = 0; i < kMagic.size(); ++i)
        r.u8();
    const std::uint32_t version = r.u32();
    if (version != CarriedState::kVersion) {
        error = "carried state of version " + std::to_string(version) + ", this program reads " +
                std::to_string(CarriedState::kVersion);
        return std::nullopt;
    }
    CarriedState cs;
    r.i32(cs.screen.rows);
    // This has to come before the resize, which would otherwise be given a negative or huge row
    // count. A block that ends right after the version reads as 0 rows and is refused here.
    if (cs.screen.rows != 25 && cs.screen.rows != 43) {
        error = "carried state has a screen of " + std::to_string(cs.screen.rows) + " rows";
        return std::nullopt;
    }
    cs.screen.cells.resize(static_cast<std::size_t>(Screen::kColumns * cs.screen.rows));
    carried_fields(r, cs);
    // Leftover bytes count as damage too, since they mean that the fields did not line up. What
    // has been read into cs is then dropped, so the caller gets a whole state or none.
    if (!r.ok() || !r.at_end()) {
        error = "the carried state is damaged";
        return std::nullopt;
    }
    return cs;
}

}  // namespace tuvo
