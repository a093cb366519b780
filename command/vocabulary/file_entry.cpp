// The file entry's layouts as a table of field pieces, and the order-keeping
// text forms of dates and sizes.
#include "command/vocabulary/file_entry.h"

#include <algorithm>
#include <cstring>

namespace tuvo {

namespace {

// The pieces a record is made of; the name splits into its extension and its
// name part (with the dot) for the extension order.
enum class Piece : std::uint8_t {
    kind,
    name,
    extension,
    name_part,
    date,
    time,
    attributes,
    size,
    mark
};

// One step of a layout: which field to copy and how many characters of it. The offset in the
// record is not stored; it is the sum of the widths before the piece.
struct LayoutPiece {
    Piece piece;
    std::uint8_t width;
};

using Layout = std::array<LayoutPiece, 8>;

constexpr LayoutPiece kKindPiece{Piece::kind, 1};
constexpr LayoutPiece kNamePiece{Piece::name, 12};
constexpr LayoutPiece kDatePiece{Piece::date, 6};
constexpr LayoutPiece kTimePiece{Piece::time, 4};
constexpr LayoutPiece kAttributePiece{Piece::attributes, 8};
constexpr LayoutPiece kSizePiece{Piece::size, 8};
constexpr LayoutPiece kMarkPiece{Piece::mark, 1};
// Fills the spare eighth slot of layouts that need only seven pieces. With width 0 it copies
// nothing and adds nothing to the offset.
constexpr LayoutPiece kNothing{Piece::mark, 0};

// One layout per sort key, in key order (1 to 5).
constexpr std::array<Layout, 5> kLayouts{{
    {kKindPiece, kNamePiece, kDatePiece, kTimePiece, kSizePiece, kAttributePiece, kMarkPiece,
     kNothing},
    {kKindPiece, kNamePiece, kDatePiece, kTimePiece, kSizePiece, kAttributePiece, kMarkPiece,
     kNothing},
    {kKindPiece, kSizePiece, kNamePiece, kAttributePiece, kDatePiece, kTimePiece, kMarkPiece,
     kNothing},
    {kKindPiece, LayoutPiece{Piece::extension, 3}, LayoutPiece{Piece::name_part, 9},
     kAttributePiece, kDatePiece, kTimePiece, kSizePiece, kMarkPiece},
    {kKindPiece, kDatePiece, kTimePiece, kNamePiece, kAttributePiece, kSizePiece, kMarkPiece,
     kNothing},
}};

// Run by the compiler on every layout: the widths must add up to 40 and the kind must come first,
// so that labels, directories and files stay grouped under each key. A new layout must also keep
// the mark last, because kMarkOffset is fixed at 39.
constexpr bool layouts_fill_the_record() {
    for (const Layout& layout : kLayouts) {
        std::size_t width = 0;
        for (const LayoutPiece& piece : layout)
            width += piece.width;
        if (width != kEntryWidth || layout[0].piece != Piece::kind) return false;
    }
    return true;
}
static_assert(layouts_fill_the_record());

// The keys count from 1 and the table from 0. The key is not range-checked, so it must be one of
// the five enumerators.
const Layout& layout_of(SortKey key) {
    return kLayouts[static_cast<std::size_t>(key) - 1];
}

// Where a piece's characters live in the fields.
char* piece_chars(EntryFields& fields, Piece piece) {
    switch (piece) {
        case Piece::kind:
            return &fields.kind;
        case Piece::name:
        // Both pieces start at the name's first character. The name part takes 9 characters, up to
        // and including the dot at index 8, which is why the extension starts at index 9.
        case Piece::name_part:
            return fields.name.data();
        case Piece::extension:
            return fields.name.data() + 9;
        case Piece::date:
            return fields.date.data();
        case Piece::time:
            return fields.time.data();
        case Piece::attributes:
            return fields.attributes.data();
        case Piece::size:
            return fields.size.data();
        case Piece::mark:
            return &fields.mark;
    }
    return &fields.mark;
}

// Size units beyond eight digits, in rising order of their marker characters.
struct SizeUnit {
    char marker;
    int shift;
};
// The order matters twice: encode_size takes the first unit that fits, and the markers must rise
// as the units do for text order to follow size.
constexpr std::array<SizeUnit, 3> kSizeUnits{{{'K', 10}, {'M', 20}, {'T', 40}}};
constexpr std::uint64_t kPlainSizeLimit = 99'999'999;
// The marker takes one of the eight columns, which leaves seven digits for the number.
constexpr std::uint64_t kUnitDigitsLimit = 9'999'999;

// Writes digits from the right end, over blanks. The do-while makes zero come out as "0" instead
// of an empty field. A value with more than N digits would lose its leading ones, so encode_size
// keeps its values within the width.
template <std::size_t N>
void write_right_aligned(std::uint64_t value, char* out) {
    std::fill(out, out + N, ' ');
    std::size_t pos = N;
    do {
        out[--pos] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && pos > 0);
}

char digit_char(int value) {
    return static_cast<char>('0' + value);
}

}  // namespace

void pack_entry(const EntryFields& fields, SortKey key, EntryText& text) {
    // piece_chars hands out writable pointers for both directions, so packing works on a copy of
    // the const fields.
    EntryFields source = fields;
    std::size_t offset = 0;
    for (const LayoutPiece& piece : layout_of(key)) {
        std::memcpy(text.data() + offset, piece_chars(source, piece.piece), piece.width);
        offset += piece.width;
    }
}

// Walks the layout exactly as pack_entry does, so the key must be the one the record was packed
// with. In the extension layout the name is rebuilt from two pieces: "TXT" goes to index 9 and
// "README  ." to index 0.
EntryFields unpack_entry(const EntryText& text, SortKey key) {
    EntryFields fields;
    std::size_t offset = 0;
    for (const LayoutPiece& piece : layout_of(key)) {
        std::memcpy(piece_chars(fields, piece.piece), text.data() + offset, piece.width);
        offset += piece.width;
    }
    return fields;
}

// Adds up the widths in front of the name. By size that is kind 1 and size 8, so column 10; by
// extension it is 1 + 3, so column 5, where the 9-character name part starts.
int name_column(SortKey key) {
    int column = 1;
    for (const LayoutPiece& piece : layout_of(key)) {
        if (piece.piece == Piece::name || piece.piece == Piece::name_part) return column;
        column += piece.width;
    }
    return column;
}

std::array<char, kDateWidth> encode_date(int year, int month, int day) {
    // The upper bound gives a tens value of 35, which is the letter Z; a later year would run past
    // the alphabet.
    const int since_1900 = std::clamp(year, 1900, 2259) - 1900;
    const int tens = since_1900 / 10;
    std::array<char, kDateWidth> date{};
    // For 2024 the count since 1900 is 124, so tens is 12 and the year becomes "C4". Letters
    // follow digits in ASCII, which puts it after "99" for 1999.
    date[0] = tens < 10 ? digit_char(tens) : static_cast<char>('A' + tens - 10);
    date[1] = digit_char(since_1900 % 10);
    date[2] = digit_char(month / 10 % 10);
    date[3] = digit_char(month % 10);
    date[4] = digit_char(day / 10 % 10);
    date[5] = digit_char(day % 10);
    return date;
}

std::array<char, kTimeWidth> encode_time(int hour, int minute) {
    return {digit_char(hour / 10 % 10), digit_char(hour % 10), digit_char(minute / 10 % 10),
            digit_char(minute % 10)};
}

bool encode_typed_date(std::string_view digits, std::array<char, kDateWidth>& date) {
    if (digits.size() != kDateWidth) return false;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const int two_digit_year = (digits[0] - '0') * 10 + (digits[1] - '0');
    const int year = two_digit_year < 80 ? 2000 + two_digit_year : 1900 + two_digit_year;
    // Only the year needs encoding, so month and day are passed as 0 and then overwritten with the
    // typed digits, which are not range-checked. "240315" becomes "C40315". On a false return the
    // caller's date is left untouched.
    date = encode_date(year, 0, 0);
    std::copy(digits.begin() + 2, digits.end(), date.begin() + 2);
    return true;
}

std::string display_date(const std::array<char, kDateWidth>& date) {
    std::string text(8, ' ');
    text[0] = date[2] == '0' ? ' ' : date[2];
    text[1] = date[3];
    text[2] = '-';
    text[3] = date[4];
    text[4] = date[5];
    text[5] = '-';
    const char tens = date[0];
    // Undoes the letter and keeps the last digit of the tens: C is 12, shown as 2, so "C40315"
    // reads " 3-15-24". The century is lost in this form.
    const int tens_value = tens >= 'A' ? tens - 'A' + 10 : tens - '0';
    text[6] = digit_char(tens_value % 10);
    text[7] = date[1];
    return text;
}

std::string display_time(const std::array<char, kTimeWidth>& time) {
    return {time[0] == '0' ? ' ' : time[0], time[1], ':', time[2], time[3]};
}

std::array<char, kAttributeWidth> attribute_letters(std::uint8_t bits) {
    static constexpr std::string_view kLetters = "RHSVDAxN";
    std::array<char, kAttributeWidth> letters{};
    letters.fill(' ');
    // The output position advances only for set bits, so the letters close up to the left: bits 0
    // and 5 give "RA" and six blanks. A letter's column therefore does not tell its bit.
    std::size_t out = 0;
    for (std::size_t bit = 0; bit < kLetters.size(); ++bit)
        if ((bits >> bit) & 1u) letters[out++] = kLetters[bit];
    return letters;
}

std::array<char, kSizeWidth> encode_size(std::uint64_t bytes) {
    std::array<char, kSizeWidth> size{};
    if (bytes <= kPlainSizeLimit) {
        write_right_aligned<kSizeWidth>(bytes, size.data());
        return size;
    }
    for (const SizeUnit& unit : kSizeUnits) {
        const std::uint64_t step = std::uint64_t{1} << unit.shift;
        // Rounds up by testing the remainder; adding step - 1 first could overflow near the top of
        // the 64-bit range. 100,000,000 bytes are 97,656.25 K, stored as "K  97657".
        const std::uint64_t in_unit = bytes / step + (bytes % step != 0 ? 1 : 0);
        // The last unit is accepted whatever the number, and the min below then caps it at
        // 9,999,999, so the loop returns for every size above the plain limit.
        if (in_unit <= kUnitDigitsLimit || unit.marker == kSizeUnits.back().marker) {
            size[0] = unit.marker;
            write_right_aligned<kSizeWidth - 1>(std::min(in_unit, kUnitDigitsLimit),
                                                size.data() + 1);
            return size;
        }
    }
    return size;
}

std::string display_size(const std::array<char, kSizeWidth>& size) {
    const char marker = size[0];
    // A blank or digit in front means plain decimal bytes, already in display form. Otherwise the
    // marker moves from the front, where sorting needs it, to the end.
    if (marker == ' ' || (marker >= '0' && marker <= '9')) return {size.begin(), size.end()};
    std::string text(size.begin() + 1, size.end());
    text.push_back(marker);
    return text;
}

std::string size_text(std::uint64_t bytes, std::size_t width) {
    const auto right_aligned = [width](std::string text) {
        if (text.size() < width) text.insert(0, width - text.size(), ' ');
        return text;
    };
    std::string plain = std::to_string(bytes);
    if (plain.size() <= width) return right_aligned(std::move(plain));
    std::string in_unit;
    // Stops at the first unit whose text fits, letter included. For 1,048,577 bytes in 6 columns
    // the 7 plain digits are too wide, and 1024 K with a remainder rounds up to " 1025K".
    for (const SizeUnit& unit : kSizeUnits) {
        const std::uint64_t step = std::uint64_t{1} << unit.shift;
        in_unit = std::to_string(bytes / step + (bytes % step != 0 ? 1 : 0)) + unit.marker;
        if (in_unit.size() <= width) break;
    }
    // Beyond the largest unit the field shows as many of its digits as fit.
    if (in_unit.size() > width) in_unit.erase(0, in_unit.size() - width);
    return right_aligned(std::move(in_unit));
}

std::array<char, kNameWidth> list_name(std::string_view name_and_extension) {
    std::array<char, kNameWidth> name{};
    name.fill(' ');
    name[8] = '.';
    for (std::size_t i = 0; i < 8 && i < name_and_extension.size(); ++i)
        name[i] = name_and_extension[i];
    // Extension characters move one place right to make room for the dot: "README  TXT" becomes
    // "README  .TXT". Shorter input leaves blanks, and anything past 11 characters is ignored.
    for (std::size_t i = 8; i < 11 && i < name_and_extension.size(); ++i)
        name[i + 1] = name_and_extension[i];
    return name;
}

}  // namespace tuvo
