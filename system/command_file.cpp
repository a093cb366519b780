// Command files: a line cutter over blocks of the file's bytes, and the
// command file that reads its blocks through the platform layer.
#include "system/command_file.h"

#include <optional>
#include <span>
#include <utility>

#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/location.h"

namespace tuvo {
namespace {

// Cutting works by looking one byte ahead: cut_line asks peek for the byte at offset_, and steps
// offset_ over it only once that byte belongs to the line or its end. next_line then converts the
// finished line. DosCommandFile owns both the open file and the cutter, whose callback reads that
// file. Because offset_ counts consumed bytes and not bytes read into the block, offset() after a
// line is a place where reading can be taken up again.
constexpr char kEndOfText = '\x1A';

// A command file read through an open platform file.
class DosCommandFile : public CommandFile {
  public:
    // The callback holds this, so the object must stay at one address; the deleted copy operations
    // also rule out moving it.
    DosCommandFile(platform::DosFile file, std::string host_path, std::uint64_t offset)
        : file_(std::move(file)),
          host_path_(std::move(host_path)),
          lines_(
              [this](std::uint64_t at, char* buffer, std::size_t size) -> std::size_t {
                  platform::Result<std::size_t> got =
                      file_.read_at(at, std::span<char>(buffer, size));
                  // A read error counts as 0 bytes and so ends the file like its physical end.
                  return got ? *got : 0;
              },
              offset) {}
    DosCommandFile(const DosCommandFile&) = delete;
    DosCommandFile& operator=(const DosCommandFile&) = delete;

    bool next_line(std::string& line) override { return lines_.next_line(line); }
    const std::string& host_path() const override { return host_path_; }
    std::uint64_t offset() const override { return lines_.offset(); }

  private:
    platform::DosFile file_;
    std::string host_path_;
    CommandFileLines lines_;
};

}  // namespace

CommandFileLines::CommandFileLines(ReadAt read_at, std::uint64_t offset)
    : read_at_(std::move(read_at)), offset_(offset) {}

int CommandFileLines::peek() {
    // The block starts out empty, so the first call reads too. With a full block from offset 0,
    // offset_ 4096 lies just outside it and starts the next block there.
    if (offset_ < block_start_ || offset_ >= block_start_ + block_.size()) {
        block_.resize(kBlockSize);
        block_start_ = offset_;
        const std::size_t got = read_at_(offset_, block_.data(), block_.size());
        block_.resize(got);
        if (got == 0) return -1;
    }
    // Without the cast, byte 0xFF could turn negative and be taken for the end.
    return static_cast<unsigned char>(block_[offset_ - block_start_]);
}

bool CommandFileLines::next_line(std::string& line) {
    if (!cut_line(line)) return false;
    // A line written on the host in UTF-8 becomes code page 437 text; bytes that are not
    // UTF-8 are code page 437 already.
    if (std::optional<std::string> dos_line = cp437::from_host_text(line)) line = *dos_line;
    return true;
}

bool CommandFileLines::cut_line(std::string& line) {
    line.clear();
    while (!ended_) {
        const int byte = peek();
        // Ctrl-Z is not stepped over, and ended_ keeps later calls from reading beyond it.
        if (byte < 0 || byte == kEndOfText) {
            ended_ = true;
            break;
        }
        ++offset_;
        if (byte == '\n') return true;
        if (byte == '\r') {
            // peek loads the next block if needed, so a CR LF split between two blocks is still
            // one line end.
            if (peek() == '\n') ++offset_;
            return true;
        }
        line.push_back(byte == 0 ? ' ' : static_cast<char>(byte));
        // 77 bytes and CR LF give one line, not a second empty one; 80 bytes give lines of 77 and
        // 3.
        if (line.size() == kLineCapacity) {
            // A line of exactly the capacity ends with its own line end; a longer one goes on.
            const int next = peek();
            if (next == '\n') {
                ++offset_;
            } else if (next == '\r') {
                ++offset_;
                if (peek() == '\n') ++offset_;
            }
            return true;
        }
    }
    // A last line without a line end still counts; the call after it returns false.
    return !line.empty();
}

std::unique_ptr<CommandFile> command_file_over(platform::DosFile file, std::string host_path,
                                               std::uint64_t offset) {
    return std::make_unique<DosCommandFile>(std::move(file), std::move(host_path), offset);
}

std::unique_ptr<CommandFile> open_command_file(const platform::Location& file) {
    platform::Result<platform::DosFile> opened = platform::DosFile::open_for_reading(file);
    if (!opened) return nullptr;
    return command_file_over(std::move(opened).value(), file.host_path());
}

std::unique_ptr<CommandFile> open_command_file(const std::string& host_path, std::uint64_t offset) {
    const std::size_t slash = host_path.find_last_of('/');
    // A path must have a slash and a name after it. For a file in the root, slash is 0 and the
    // directory is "/" rather than empty.
    if (slash == std::string::npos || slash + 1 == host_path.size()) return nullptr;
    platform::Location file;
    file.host_directory = slash == 0 ? "/" : host_path.substr(0, slash);
    file.host_name = host_path.substr(slash + 1);
    platform::Result<platform::DosFile> opened = platform::DosFile::open_for_reading(file);
    if (!opened) return nullptr;
    return command_file_over(std::move(opened).value(), host_path, offset);
}

}  // namespace tuvo
