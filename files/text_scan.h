// The text search's view of a file: lines end at a carriage return (a line
// feed after it belongs to the same end) or at a line feed alone; an overlong
// line is cut into 160-character pieces that share one line number; NUL reads
// as a blank; Ctrl+Z ends the file. The scanner is fed the file in chunks and
// reports every piece that holds the search text, "?" matching any character.
//
// It looks for the text across a whole chunk at once and works out line
// numbers only around the places it occurs, so the bulk of a file costs one
// string search and one count of line ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo {

inline constexpr std::size_t kLinePieceWidth = 160;

// A search text: "?" matches any character, every other character itself (case counts).
class SearchPattern {
  public:
    // The pattern of a typed search text.
    explicit SearchPattern(std::string_view text);

    // Whether the text occurs anywhere in a piece (never when it is longer than the piece).
    bool found_in(std::string_view piece) const;
    // The text as given.
    const std::string& text() const { return text_; }
    // The longest run of characters without "?" and its offset in the text.
    std::string_view anchor() const;
    std::size_t anchor_offset() const { return anchor_offset_; }
    // The first place in data where the anchor stands, or null.
    const char* find_anchor(const char* data, std::size_t length) const;

  private:
    bool matches_at(std::string_view piece, std::size_t position) const;

    std::string text_;
    std::size_t anchor_offset_ = 0;
    std::size_t anchor_length_ = 0;
    // Two offsets in the anchor of its rarest bytes in everyday text: the places where
    // both stand are the only candidates worth comparing.
    std::size_t probe_first_ = 0;
    std::size_t probe_second_ = 0;
};

// One piece that holds the text: its line number and its characters (NUL already a blank).
struct PieceMatch {
    std::uint64_t line_number = 0;
    std::string_view piece;
};

// Called for each matching piece in file order; false stops the scan.
using MatchHandler = std::function<bool(const PieceMatch&)>;

class TextScanner {
  public:
    // The chunk size the caller reads into space(), unless it asks for another.
    static constexpr std::size_t kChunkSize = 61440;

    // A scan of one file for the pattern, from its first line, fed chunk_size bytes at a time.
    explicit TextScanner(const SearchPattern& pattern, std::size_t chunk_size = kChunkSize);

    // Where the next chunk of the file goes: room for chunk_size bytes.
    std::span<char> space();
    // Scans the bytes read into space(); false once the scan is over (a Ctrl+Z
    // was met or the handler stopped it), so that the caller reads no further.
    bool scan(std::size_t bytes_read, const MatchHandler& on_match);
    // The file has ended: scans its last line.
    void finish(const MatchHandler& on_match);

  private:
    bool scan_region(std::size_t begin, std::size_t end, bool has_cr, const MatchHandler& on_match);
    bool scan_line(std::size_t begin, std::size_t end, std::size_t column,
                   const MatchHandler& on_match);
    bool process(std::size_t length, bool final_chunk, const MatchHandler& on_match);

    const SearchPattern& pattern_;
    std::size_t chunk_size_;
    std::unique_ptr<char[]> buffer_;  // left uninitialised: every byte is read before it is scanned
    std::size_t carried_ = 0;         // bytes of an unfinished piece kept at the buffer's front
    std::size_t carried_column_ = 0;  // the column of the buffer's first byte in its line
    std::uint64_t line_ = 1;          // the line number of the buffer's first byte
    bool skip_line_feed_ = false;     // the last chunk ended with a carriage return
    bool over_ = false;
};

// Expands the tabs of a piece: each becomes blanks up to the next multiple of 8;
// what is pushed beyond 160 characters is lost.
std::string expand_tabs(std::string_view piece);

// The number of bytes equal to value.
std::size_t count_byte(const char* data, std::size_t length, char value);

// A pass over bytes that marks where stretches of a value end: how many bytes it
// went over, how many of them equal the value, how many marks it made, and whether
// it stopped at a stop byte.
struct BytePass {
    std::size_t length = 0;
    std::uint64_t found = 0;
    std::size_t marks = 0;
    bool stopped = false;  // data[length] is a stop byte
};

// Passes over data in stretches of bytes equal to value: the first stretch ends at
// the first-th of them, each later one every further on, and marks[i] gets the
// offset just after the byte that ends stretch i. The pass ends after the last
// stretch that marks has room for, before the first byte equal to stop, or at the
// end of data, whichever comes first: one sweep that looks for both bytes at once.
// first and every are at least 1, and marks has room for one mark or more.
BytePass pass_bytes(const char* data, std::size_t length, char value, std::uint64_t first,
                    std::uint64_t every, std::span<std::uint64_t> marks, char stop);

// The sweeps a pass can make: with memchr and a count of words, with AVX2, and with
// AVX-512. pass_bytes makes the widest the processor has; the tests try each.
enum class ByteSweep { narrow, avx2, avx512 };
// Whether the processor can make a sweep.
bool sweep_available(ByteSweep sweep);
// The pass of pass_bytes made with a sweep the processor can make.
BytePass pass_bytes(ByteSweep sweep, const char* data, std::size_t length, char value,
                    std::uint64_t first, std::uint64_t every, std::span<std::uint64_t> marks,
                    char stop);

}  // namespace tuvo
