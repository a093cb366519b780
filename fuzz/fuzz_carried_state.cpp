// Feeds damaged carried-state blocks to the decoder: the raw bytes, a valid
// block with a run of bytes spliced in, and a valid block with single bytes
// changed. The decoder may refuse with a reason or accept; it may not crash,
// over-allocate or hang, and what it accepts is in range and encodes to a
// block that decodes to the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "command/hand_over/carried_state.h"
#include "screen/screen.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// A block with every list and optional field in use, so that changes reach them all.
const std::vector<std::uint8_t>& sample_block() {
    static const std::vector<std::uint8_t> block = [] {
        tuvo::CarriedState state;
        state.screen.cells.assign(tuvo::Screen::kColumns * 25, tuvo::Cell{U'x', 0x1F});
        state.screen.window = tuvo::Screen(25).state();
        state.screen.scrolled_off = {"first", "second"};
        state.input_line = "COPY A B";
        state.scan = 4;
        state.history[0] = "DIR";
        state.drives = {{'C', "/tmp/c", "LABEL", "\\SUB"}, {'D', "/tmp/d", "", "\\"}};
        state.dump = "dump.txt";
        state.key_log = "keys.log";
        state.scripted = true;
        state.script = {{tuvo::Key::character('a'), false}, {tuvo::Key::ext(59), true}};
        return tuvo::encode_carried_state(state);
    }();
    return block;
}

void check(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    const auto state = tuvo::decode_carried_state(bytes, error);
    if (!state) {
        require(!error.empty());
        return;
    }
    const int rows = state->screen.rows;
    require(rows == 25 || rows == 43);
    require(state->screen.cells.size() == static_cast<std::size_t>(tuvo::Screen::kColumns * rows));
    const tuvo::WindowState& window = state->screen.window;
    require(window.origin_col >= 1 && window.origin_col <= tuvo::Screen::kColumns);
    require(window.origin_row >= 1 && window.origin_row <= rows);
    require(window.col >= 1 && window.col <= tuvo::Screen::kColumns);
    require(window.row >= 1 && window.row <= rows);
    require(state->scan <= state->input_line.size());
    for (const auto& drive : state->drives)
        require(drive.letter >= 'A' && drive.letter <= 'Z');

    const auto encoded = tuvo::encode_carried_state(*state);
    std::string again_error;
    const auto again = tuvo::decode_carried_state(encoded, again_error);
    require(again.has_value());
    require(tuvo::encode_carried_state(*again) == encoded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::vector<std::uint8_t> input(data + 1, data + size);
    const std::vector<std::uint8_t>& sample = sample_block();
    switch (data[0] % 3) {
        case 0:
            check(input);
            break;
        case 1: {
            // [offset: 2 bytes][bytes replaced: 1 byte][bytes put in their place...]
            if (input.size() < 3) return 0;
            const std::size_t offset = (input[0] | input[1] << 8) % (sample.size() + 1);
            const std::size_t replaced = std::min<std::size_t>(input[2], sample.size() - offset);
            std::vector<std::uint8_t> block(sample.begin(), sample.begin() + offset);
            block.insert(block.end(), input.begin() + 3, input.end());
            block.insert(block.end(), sample.begin() + offset + replaced, sample.end());
            check(block);
            break;
        }
        default: {
            // [offset: 2 bytes][new value: 1 byte], repeated; an offset past the end cuts the
            // block.
            std::vector<std::uint8_t> block = sample;
            for (std::size_t at = 0; at + 3 <= input.size(); at += 3) {
                const std::size_t offset = (input[at] | input[at + 1] << 8) % (block.size() + 1);
                if (offset == block.size()) {
                    block.resize(input[at + 2] % (block.size() + 1));
                } else {
                    block[offset] = input[at + 2];
                }
            }
            check(block);
            break;
        }
    }
    return 0;
}
