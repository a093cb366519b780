// The text search's view of a file: lines end at a carriage return (a line
// feed after it belongs to the same end) or at a line feed alone; an overlong
// line is cut into 160-character pieces that share one line number; NUL reads
// as a blank; Ctrl+Z ends the file. The scanner is fed the file in chunks and
// reports every piece that holds the search text, "?" matching any character.
//
// A file whose leading 64 KiB (the whole file when shorter) are UTF-8 with a
// multi-byte sequence is read as UTF-8: each character one cell (its code page 437
// byte, or a placeholder), decoded as the chunks come in, and piece widths count
// cells. In any other file the text is looked for byte by byte in both its forms,
// as typed (code page 437) and in UTF-8.
//
// It looks for the text across a whole chunk at once, and only where it occurs
// looks closely at the bytes from where the scan last stood: it counts the line
// ends, stops at a Ctrl+Z, finds the line's end and turns the line's NULs into
// blanks. Bytes after a file's last occurrence are never counted, so the bulk of
// a file costs one string search, and a chunk that is not the file's last one
// more sweep that counts its line ends. Only a search text whose longest run
// without "?" holds a blank has the NULs of every chunk made blanks beforehand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/read_buffer.h"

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
    // The text's characters of code page 437 from 80h on in UTF-8, for files that are
    // not read as UTF-8 (null when the text holds none: the forms are then the same).
    const SearchPattern* utf8_form() const { return utf8_form_.get(); }

  private:
    struct Utf8Form {};
    SearchPattern(std::string_view text, Utf8Form);
    void prepare();
    bool matches_at(std::string_view piece, std::size_t position) const;

    std::string text_;
    std::size_t anchor_offset_ = 0;
    std::size_t anchor_length_ = 0;
    // Two offsets in the anchor of its rarest bytes in everyday text: the places where
    // both stand are the only candidates worth comparing.
    std::size_t probe_first_ = 0;
    std::size_t probe_second_ = 0;
    std::shared_ptr<const SearchPattern> utf8_form_;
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
    // was met, the handler stopped it or file_ends said these were the file's
    // last bytes), so that the caller reads no further.
    bool scan(std::size_t bytes_read, const MatchHandler& on_match, bool file_ends = false);
    // The file has ended: scans its last line.
    void finish(const MatchHandler& on_match);

  private:
    // What scan() returns, for the buffer's first length bytes.
    bool process(std::size_t length, bool final_chunk, const MatchHandler& on_match);
    // These return false once the scan must stop: a Ctrl+Z was met or the handler said so.
    bool scan_region(std::size_t begin, std::size_t end, bool final_chunk,
                     const MatchHandler& on_match);
    bool scan_line(std::size_t begin, std::size_t end, std::size_t column,
                   const MatchHandler& on_match);
    // Counts the lines that end in the buffer's bytes from..to, and tells whether a
    // carriage return stands there; a Ctrl+Z there ends the file.
    bool pass_over(std::size_t from, std::size_t to, bool& holds_cr);
    // Where the anchor of either form next stands in data[from, end), or null.
    const char* next_candidate(const char* data, std::size_t from, std::size_t end);
    // Whether a piece holds the text in a form this file is searched for.
    bool found_in(std::string_view piece) const;
    // Decides on the file's first bytes whether it is read as UTF-8.
    void choose_reading(std::size_t bytes_read, bool file_ends);

    const SearchPattern& pattern_;
    std::size_t chunk_size_;
    // The carried piece and a cut sequence lie just before the chunks' page boundary, and
    // data_ is where they begin: the buffer's bytes the scan numbers from 0.
    platform::ReadBuffer buffer_;
    char* data_;
    std::size_t carried_ = 0;         // bytes of an unfinished piece kept before the chunk
    std::size_t carried_column_ = 0;  // the column of the buffer's first byte in its line
    std::uint64_t line_ = 1;          // the line number of the buffer's first byte
    bool skip_line_feed_ = false;     // the last chunk ended with a carriage return
    bool blank_in_anchor_;            // a NUL may then stand where the anchor's blank does
    bool over_ = false;
    bool first_chunk_ = true;
    // In a file not read as UTF-8, the text's UTF-8 form, and where its anchor next
    // stands in the region being scanned once it has been looked for there (null: nowhere).
    const SearchPattern* alternate_ = nullptr;
    const char* alternate_hit_ = nullptr;
    bool alternate_searched_ = false;
    bool utf8_ = false;
    std::size_t pending_ = 0;  // bytes of a cut UTF-8 sequence, after the carried ones
};

// Expands the tabs of a piece: each becomes blanks up to the next multiple of 8;
// what is pushed beyond 160 characters is lost.
std::string expand_tabs(std::string_view piece);

// The number of bytes equal to value.
std::size_t count_byte(const char* data, std::size_t length, char value);

}  // namespace tuvo
