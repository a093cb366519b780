// The byte encoding of the carried state: little-endian integers, strings
// with a 32-bit length, fields in one fixed order. The reader checks every
// length and range against the bytes that are there, so a truncated or foreign
// block is refused instead of being half-applied.
#include "overlay/carried_state.h"

#include <cstring>

namespace tuvo {
namespace {

// Turns a CarriedState into bytes and back. Encoding appends each field through a Writer; decoding
// takes the fields in the same order through a Reader. Nothing in the block tags a field, so both
// directions, with their window and settings helpers, have to change together, and kVersion with
// them. The signature, version and row count are refused on the spot with their own message. Other
// bad values only set the Reader's failure flag while reading goes on, and the flag decides at the
// very end whether the state is handed out.
constexpr std::array<std::uint8_t, 8> kMagic = {'T', 'U', 'V', 'O', 'C', 'S', 0, 0};
// Both limits are applied on reading only: 1 << 20 is 1048576 bytes for a string and as many items
// for a list.
constexpr std::size_t kMaxString = 1 << 20;
constexpr std::size_t kMaxItems = 1 << 20;

class Writer {
  public:
    void u8(std::uint8_t v) { out_.push_back(v); }
    void flag(bool v) { u8(v ? 1 : 0); }
    void ch(char c) { u8(static_cast<std::uint8_t>(c)); }
    // Lowest byte first, whatever the byte order of the host: 0x01020304 goes out as 04 03 02 01.
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            u8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i)
            u8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void i32(int v) { u32(static_cast<std::uint32_t>(v)); }
    void str(const std::string& s) {
        u32(static_cast<std::uint32_t>(s.size()));
        out_.insert(out_.end(), s.begin(), s.end());
    }
    // The flag keeps an absent string apart from an empty one: absent takes one byte, empty takes
    // five, the flag and a length of 0.
    void opt(const std::optional<std::string>& s) {
        flag(s.has_value());
        if (s) str(*s);
    }
    // Moves the buffer out, so it comes last in a Writer's use.
    std::vector<std::uint8_t> take() { return std::move(out_); }

  private:
    std::vector<std::uint8_t> out_;
};

// Holds a reference to the bytes, which must outlive it. Once ok_ is false nothing sets it back,
// so a caller may read many fields and ask once; until then the values it got may be meaningless.
class Reader {
  public:
    explicit Reader(const std::vector<std::uint8_t>& in) : in_(in) {}

    bool ok() const { return ok_; }
    bool at_end() const { return pos_ == in_.size(); }
    std::uint8_t u8() {
        // At the end of the input the position stays put and zeros are returned, so pos_ never
        // passes the size and the subtractions in count and str cannot wrap.
        if (pos_ >= in_.size()) {
            ok_ = false;
            return 0;
        }
        return in_[pos_++];
    }
    bool flag() {
        std::uint8_t v = u8();
        // Only 0 and 1 are accepted; a 2 reads as false and fails the block.
        if (v > 1) ok_ = false;
        return v == 1;
    }
    char ch() { return static_cast<char>(u8()); }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(u8()) << (8 * i);
        return v;
    }
    std::uint64_t u64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<std::uint64_t>(u8()) << (8 * i);
        return v;
    }
    int i32() { return static_cast<int>(u32()); }
    // A count of items that each take at least min_bytes, checked against what is left.
    std::size_t count(std::size_t min_bytes) {
        std::uint32_t n = u32();
        // The limit is tested first, which keeps the product small. With 10 bytes left and 3 bytes
        // an item, 3 items pass (9) and 4 are refused (12), before the caller reserves or loops.
        if (n > kMaxItems || n * min_bytes > in_.size() - pos_) {
            ok_ = false;
            return 0;
        }
        return n;
    }
    std::string str() {
        std::uint32_t n = u32();
        // The length is compared with the bytes left before the string is built, so a huge length
        // in a short block allocates nothing.
        if (!ok_ || n > kMaxString || n > in_.size() - pos_) {
            ok_ = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(in_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    std::optional<std::string> opt() {
        if (!flag()) return std::nullopt;
        return str();
    }
    // Returns the value even when it is out of range, so the result counts only if ok() still
    // holds at the end.
    int in_range(int v, int lo, int hi) {
        if (v < lo || v > hi) ok_ = false;
        return v;
    }

  private:
    const std::vector<std::uint8_t>& in_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Six 32-bit integers and six single bytes, 30 bytes in all, in the order read_window takes them.
void write_window(Writer& w, const WindowState& s) {
    w.i32(s.origin_col);
    w.i32(s.origin_row);
    w.i32(s.width);
    w.i32(s.height);
    w.i32(s.col);
    w.i32(s.row);
    w.u8(s.fg);
    w.u8(s.bg);
    w.flag(s.reverse);
    w.flag(s.bright);
    w.flag(s.blink);
    w.u8(s.fill_char);
}

// The row limits depend on the screen, so rows must have been checked already: row 30 is accepted
// on a screen of 43 rows and refused on one of 25.
WindowState read_window(Reader& r, int rows) {
    WindowState s;
    s.origin_col = r.in_range(r.i32(), 1, Screen::kColumns);
    s.origin_row = r.in_range(r.i32(), 1, rows);
    s.width = r.in_range(r.i32(), 1, Screen::kColumns);
    s.height = r.in_range(r.i32(), 1, rows);
    s.col = r.in_range(r.i32(), 1, Screen::kColumns);
    s.row = r.in_range(r.i32(), 1, rows);
    s.fg = r.u8();
    s.bg = r.u8();
    s.reverse = r.flag();
    s.bright = r.flag();
    s.blink = r.flag();
    s.fill_char = r.u8();
    return s;
}

void write_settings(Writer& w, const Settings& s) {
    w.i32(s.normal_fg);
    w.i32(s.normal_bg);
    w.i32(s.menu_fg);
    w.i32(s.menu_bg);
    w.str(s.no_disk);
    w.i32(s.page_length);
    w.flag(s.page_length_builtin);
    w.i32(s.margin);
    w.flag(s.margin_builtin);
    w.flag(s.timing);
    w.flag(s.clock);
    w.flag(s.date);
    w.flag(s.menu_window);
    w.flag(s.lock);
    w.flag(s.overlay);
    w.str(s.menu_heading);
    // No count goes before these two lists. The reader fills as many elements as a new Settings
    // has, so changing either number changes the format.
    for (const auto& line : s.menu_lines)
        w.str(line);
    for (const auto& command : s.function_keys)
        w.str(command);
    w.ch(s.command_separator);
    w.i32(s.screen_rows);
}

Settings read_settings(Reader& r) {
    Settings s;
    s.normal_fg = r.in_range(r.i32(), 0, 15);
    s.normal_bg = r.in_range(r.i32(), 0, 15);
    s.menu_fg = r.in_range(r.i32(), 0, 15);
    s.menu_bg = r.in_range(r.i32(), 0, 15);
    s.no_disk = r.str();
    s.page_length = r.in_range(r.i32(), 0, 999999);
    s.page_length_builtin = r.flag();
    s.margin = r.in_range(r.i32(), 0, 999999);
    s.margin_builtin = r.flag();
    s.timing = r.flag();
    s.clock = r.flag();
    s.date = r.flag();
    s.menu_window = r.flag();
    s.lock = r.flag();
    s.overlay = r.flag();
    s.menu_heading = r.str();
    for (auto& line : s.menu_lines)
        line = r.str();
    for (auto& command : s.function_keys)
        command = r.str();
    s.command_separator = r.ch();
    s.screen_rows = r.i32();
    // The range from 1 to 0 is empty, so this call fails whatever the value; it is how code
    // outside the Reader marks the block as damaged.
    if (s.screen_rows != 25 && s.screen_rows != 43) r.in_range(0, 1, 0);
    return s;
}

}  // namespace

std::vector<std::uint8_t> encode_carried_state(const CarriedState& cs) {
    Writer w;
    for (std::uint8_t b : kMagic)
        w.u8(b);
    w.u32(CarriedState::kVersion);

    w.i32(cs.screen.rows);
    // The number of cells is not written: the reader works it out as kColumns times rows, so the
    // vector must hold exactly that many or every later field shifts. Each cell takes five bytes.
    for (const Cell& cell : cs.screen.cells) {
        w.u32(static_cast<std::uint32_t>(cell.ch));
        w.u8(cell.attr);
    }
    write_window(w, cs.screen.window);
    w.u32(static_cast<std::uint32_t>(cs.screen.scrolled_off.size()));
    for (const auto& line : cs.screen.scrolled_off)
        w.str(line);

    w.flag(cs.overlay);
    w.ch(cs.work_field);
    w.ch(cs.saved_drive);
    w.str(cs.saved_directory);
    w.ch(cs.second_drive);
    w.str(cs.second_directory);
    w.flag(cs.directory_prompt);
    w.flag(cs.two_line_prompt);
    w.flag(cs.prompt_line_pending);
    w.flag(cs.network_offered);
    w.u8(cs.current_menu);
    for (std::uint8_t entry : cs.menu_entries)
        w.u8(entry);
    w.flag(cs.command_file_active);
    w.str(cs.command_file_host_path);
    w.u64(cs.command_file_offset);
    w.str(cs.current_command);
    w.str(cs.input_line);
    w.u32(cs.scan);
    for (const auto& line : cs.history)
        w.str(line);
    write_settings(w, cs.settings);
    w.u32(cs.tree_capacity);
    w.u32(cs.file_list_capacity);
    w.u32(cs.full_size_kb);

    w.u32(static_cast<std::uint32_t>(cs.drives.size()));
    for (const auto& d : cs.drives) {
        w.ch(d.letter);
        w.str(d.host_root);
        w.str(d.label);
        w.str(d.current_dir);
    }
    w.ch(cs.current_drive);
    w.flag(cs.headless);
    w.opt(cs.dump);
    w.opt(cs.dump_attrs);
    w.opt(cs.key_log);
    w.opt(cs.printer);
    w.flag(cs.scripted);
    w.u32(static_cast<std::uint32_t>(cs.script.size()));
    for (const auto& key : cs.script) {
        w.flag(key.key.extended);
        w.u8(key.key.code);
        w.flag(key.eager);
    }
    return w.take();
}

std::optional<CarriedState> decode_carried_state(const std::vector<std::uint8_t>& bytes,
                                                 std::string& error) {
    // The size test comes first so that memcmp stays inside the block; 12 bytes are the signature
    // and the version.
    if (bytes.size() < kMagic.size() + 4 ||
        std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
        error = "not a TUVO carried state";
        return std::nullopt;
    }
    Reader r(bytes);
    // Steps over the signature compared above, to leave the Reader at the version.
    for (std::size_t i = 0; i < kMagic.size(); ++i)
        r.u8();
    std::uint32_t version = r.u32();
    if (version != CarriedState::kVersion) {
        error = "carried state of version " + std::to_string(version) + ", this program reads " +
                std::to_string(CarriedState::kVersion);
        return std::nullopt;
    }
    CarriedState cs;
    cs.screen.rows = r.i32();
    // Checked at once because the row count sets the size of the allocation below and the limits
    // of the window. A block that ends right after the version reads as 0 rows and is refused
    // here.
    if (cs.screen.rows != 25 && cs.screen.rows != 43) {
        error = "carried state has a screen of " + std::to_string(cs.screen.rows) + " rows";
        return std::nullopt;
    }
    cs.screen.cells.resize(static_cast<std::size_t>(Screen::kColumns * cs.screen.rows));
    for (Cell& cell : cs.screen.cells) {
        std::uint32_t ch = r.u32();
        // A value above the last Unicode code point is replaced, not refused: 0x110000 becomes a
        // question mark.
        cell.ch = ch <= 0x10FFFF ? static_cast<char32_t>(ch) : U'?';
        cell.attr = r.u8();
    }
    cs.screen.window = read_window(r, cs.screen.rows);
    // Even an empty line takes the four bytes of its length, which bounds the reserve below by the
    // size of the block.
    std::size_t lines = r.count(4);
    cs.screen.scrolled_off.reserve(lines);
    for (std::size_t i = 0; i < lines && r.ok(); ++i)
        cs.screen.scrolled_off.push_back(r.str());

    cs.overlay = r.flag();
    cs.work_field = r.ch();
    cs.saved_drive = r.ch();
    cs.saved_directory = r.str();
    cs.second_drive = r.ch();
    cs.second_directory = r.str();
    cs.directory_prompt = r.flag();
    cs.two_line_prompt = r.flag();
    cs.prompt_line_pending = r.flag();
    cs.network_offered = r.flag();
    cs.current_menu = r.u8();
    for (auto& entry : cs.menu_entries)
        entry = r.u8();
    cs.command_file_active = r.flag();
    cs.command_file_host_path = r.str();
    cs.command_file_offset = r.u64();
    cs.current_command = r.str();
    cs.input_line = r.str();
    cs.scan = r.u32();
    // The position may stand just behind the last character: for an input line of 8 characters, 8
    // is accepted and 9 fails the block.
    if (cs.scan > cs.input_line.size()) r.in_range(0, 1, 0);
    for (auto& line : cs.history)
        line = r.str();
    cs.settings = read_settings(r);
    cs.tree_capacity = r.u32();
    cs.file_list_capacity = r.u32();
    cs.full_size_kb = r.u32();

    std::size_t drives = r.count(4);
    // Stops after the first damaged drive; the entry added in that turn goes away with the whole
    // state.
    for (std::size_t i = 0; i < drives && r.ok(); ++i) {
        CarriedDrive d;
        d.letter = r.ch();
        d.host_root = r.str();
        d.label = r.str();
        d.current_dir = r.str();
        if (d.letter < 'A' || d.letter > 'Z') r.in_range(0, 1, 0);
        cs.drives.push_back(std::move(d));
    }
    cs.current_drive = r.ch();
    cs.headless = r.flag();
    cs.dump = r.opt();
    cs.dump_attrs = r.opt();
    cs.key_log = r.opt();
    cs.printer = r.opt();
    cs.scripted = r.flag();
    // A scripted key is exactly three bytes: two flags and the code.
    std::size_t keys = r.count(3);
    for (std::size_t i = 0; i < keys && r.ok(); ++i) {
        ScriptKey key;
        key.key.extended = r.flag();
        key.key.code = r.u8();
        key.eager = r.flag();
        cs.script.push_back(key);
    }
    // The one place where the failures gathered since the row count take effect. Bytes left over
    // are refused too, since they mean that writer and reader disagree about the fields.
    if (!r.ok() || !r.at_end()) {
        error = "the carried state is damaged";
        return std::nullopt;
    }
    return cs;
}

}  // namespace tuvo
