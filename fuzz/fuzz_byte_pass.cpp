// Feeds arbitrary bytes to the pass over lines of the viewer's reader: the first
// three bytes give the stretches (the first, every further one, how many), the
// rest is the text. Every sweep the processor can make must pass as far, count
// as many line feeds and make the same marks as a plain byte-by-byte pass, or the
// target aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "files/byte_pass.h"

namespace {

constexpr char kLineFeed = '\n';
constexpr char kEndOfFile = 0x1A;

tuvo::BytePass pass_one_by_one(std::string_view data, std::uint64_t first, std::uint64_t every,
                               std::vector<std::uint64_t>& marks) {
    tuvo::BytePass pass;
    std::uint64_t next = first;
    for (; pass.length < data.size() && pass.marks < marks.size(); ++pass.length) {
        if (data[pass.length] == kEndOfFile) {
            pass.stopped = true;
            break;
        }
        if (data[pass.length] == kLineFeed && ++pass.found == next) {
            marks[pass.marks++] = pass.length + 1;
            next += every;
        }
    }
    return pass;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 3) return 0;
    const std::uint64_t first = bytes[0] % 64 + 1;
    const std::uint64_t every = bytes[1] % 64 + 1;
    const std::size_t stretches = bytes[2] % 16 + 1;
    const std::string_view data(reinterpret_cast<const char*>(bytes + 3), size - 3);

    std::vector<std::uint64_t> expected_marks(stretches);
    const tuvo::BytePass expected = pass_one_by_one(data, first, every, expected_marks);
    for (const tuvo::ByteSweep sweep :
         {tuvo::ByteSweep::narrow, tuvo::ByteSweep::avx2, tuvo::ByteSweep::avx512}) {
        if (!tuvo::sweep_available(sweep)) continue;
        std::vector<std::uint64_t> marks(stretches);
        const tuvo::BytePass pass = tuvo::pass_bytes(sweep, data.data(), data.size(), kLineFeed,
                                                     first, every, marks, kEndOfFile);
        if (pass.length != expected.length || pass.found != expected.found ||
            pass.stopped != expected.stopped || pass.marks != expected.marks ||
            marks != expected_marks)
            std::abort();
    }
    return 0;
}
