// Command files read line by line from the host file.
#include "files/command_file.h"

#include <fstream>

namespace tuvo {
namespace {

// A longer line is not cut off: next_line returns its first 77 characters, and the next call goes
// on with the 78th.
constexpr std::size_t kLineCapacity = 77;

class HostCommandFile : public CommandFile {
  public:
    // Does not seek itself; in must already stand at offset, or the count would be wrong from the
    // start.
    HostCommandFile(std::string path, std::ifstream in, std::uint64_t offset)
        : path_(std::move(path)), in_(std::move(in)), offset_(offset) {}

    bool next_line(std::string& line) override {
        line.clear();
        char c = 0;
        bool any = false;
        while (line.size() < kLineCapacity && in_.get(c)) {
            any = true;
            ++offset_;
            if (c == '\x1A') return false;
            if (c == '\n') return true;
            if (c == '\r') {
                // Both bytes of a CR LF pair are taken and counted here. Otherwise the LF would be
                // read as an empty line by the next call.
                if (in_.peek() == '\n') {
                    in_.get(c);
                    ++offset_;
                }
                return true;
            }
            line.push_back(c == '\0' ? ' ' : c);
        }
        // A last line without a line end still counts as a line; false means that not one byte was
        // left.
        return any;
    }
    const std::string& host_path() const override { return path_; }
    std::uint64_t offset() const override { return offset_; }

  private:
    std::string path_;
    std::ifstream in_;
    std::uint64_t offset_;
};

}  // namespace

std::unique_ptr<CommandFile> open_command_file(const std::string& host_path, std::uint64_t offset) {
    // Binary mode keeps CR and Ctrl-Z as plain bytes, so offset counts the bytes as they lie in
    // the file.
    std::ifstream in(host_path, std::ios::binary);
    if (!in) return nullptr;
    in.seekg(static_cast<std::streamoff>(offset));
    return std::make_unique<HostCommandFile>(host_path, std::move(in), offset);
}

}  // namespace tuvo
