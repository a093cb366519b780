// Reading a text file line by line, as the viewer and the printer see it: lines
// end at a line feed (a carriage return before it is dropped), a line keeps at
// most 160 characters and the rest of it is skipped, NUL reads as a blank and a
// Ctrl-Z ends the file. A file that fits the buffer is read once and then held
// whole, so that going back costs no reading; a larger one is read through the
// buffer in large blocks, and lines that are only passed over are counted in
// one sweep that also looks for the Ctrl-Z, without being copied. Tabs are
// expanded where lines are shown or printed (expand_tabs of the text search's
// scanner, the same stops).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tuvo {

// A file opened for reading, read at byte offsets.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // The file's size in bytes.
    virtual std::uint64_t size() const = 0;
    // Reads up to buffer.size() bytes at offset: the number read (0 at the end), or
    // nothing when the read fails.
    virtual std::optional<std::size_t> read_at(std::uint64_t offset,
                                               std::span<unsigned char> buffer) = 0;
};

inline constexpr std::size_t kTextLineWidth = 160;

// Whether a file is read as UTF-8 (cp437::reads_as_utf8 of its leading 64 KiB, read once).
bool reads_as_utf8(ByteSource& source);

class TextReader {
  public:
    // Reads source through buffer (which must outlive the reader), from offset start; a
    // file read as UTF-8 (utf8) has its lines decoded into cells, and their 160 characters
    // are cells.
    TextReader(ByteSource& source, std::span<unsigned char> buffer, std::uint64_t start = 0,
               bool utf8 = false);

    // Reads the next line's raw characters (at most 160, NUL as blank) into line;
    // false at the end of the file.
    bool next_line(std::string& line);
    // Passes over up to count lines; the number passed over (less only at the end).
    std::uint64_t skip_lines(std::uint64_t count);

    // What a pass over lines went over: its lines (a last line without its line feed
    // among them) and the marks it made.
    struct LinePass {
        std::uint64_t lines = 0;
        std::size_t marks = 0;
    };
    // Passes over lines in stretches, the first of first lines and each later one of
    // every lines (both at least 1), as many as marks has room for: marks[i] gets the
    // position of the line that follows stretch i, a mark being made only where a line
    // follows. The pass ends after the last stretch or at the end of the file.
    LinePass skip_lines(std::uint64_t first, std::uint64_t every, std::span<std::uint64_t> marks);
    // Whether another line follows (reads ahead without moving).
    bool more();

    // The byte offset of the next line.
    std::uint64_t position() const { return block_offset_ + pos_; }
    // Goes to a byte offset (the start of a line found earlier).
    void seek(std::uint64_t offset);

    // Whether a read failed (the file then ends where it failed).
    bool failed() const { return failed_; }
    // How many reads of the file were made: a file held whole is read once.
    std::uint64_t reads() const { return reads_; }

  private:
    bool fill();
    // The file ends at end_mark, a Ctrl-Z in the buffer.
    void end_at(std::size_t end_mark);
    // Looks for a Ctrl-Z in the buffer's bytes from checked_ up to up_to.
    void check_for_end_mark(std::size_t up_to);

    ByteSource& source_;
    std::span<unsigned char> buffer_;
    std::uint64_t block_offset_ = 0;  // the file offset of buffer_[0]
    std::size_t length_ = 0;          // valid bytes in the buffer
    std::size_t pos_ = 0;             // the next byte to read
    std::size_t checked_ = 0;         // the buffer's bytes before it hold no Ctrl-Z
    bool last_block_ = false;         // nothing follows the buffer's bytes
    bool utf8_ = false;
    bool failed_ = false;
    std::uint64_t reads_ = 0;
};

}  // namespace tuvo
