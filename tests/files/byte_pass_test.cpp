// The byte pass against a pass that takes one byte at a time, with every sweep the
// processor can make.
#include "files/byte_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo {
namespace {

// The pass byte by byte: what pass_bytes must give, and the marks it must make.
BytePass pass_one_by_one(std::string_view data, char value, std::uint64_t first,
                         std::uint64_t every, std::vector<std::uint64_t>& marks, char stop) {
    BytePass pass;
    std::uint64_t next = first;
    for (; pass.length < data.size() && pass.marks < marks.size(); ++pass.length) {
        if (data[pass.length] == stop) {
            pass.stopped = true;
            break;
        }
        if (data[pass.length] == value && ++pass.found == next) {
            marks[pass.marks++] = pass.length + 1;
            next += every;
        }
    }
    return pass;
}

TEST(BytePass, PassesOverBytesMarkingStretchesUpToTheLastOrTheStop) {
    // Sparse and dense stretches of line feeds, so that a 64-byte block holds none,
    // one or many; the stop byte stands in several places of a group or block.
    std::string data;
    for (int i = 0; data.size() < 3000; ++i)
        data += std::string(static_cast<std::size_t>(i % 9 < 6 ? (i * 31) % 140 : 0), 'x') + "\n";
    struct Stretches {
        std::uint64_t first;
        std::uint64_t every;
        std::size_t marks;
    };
    const std::vector<Stretches> stretches = {
        {1, 1, 1},       {2, 2, 1},   {5, 5, 1},   {40, 40, 1}, {64, 64, 1},
        {1000, 1000, 1}, {1, 1, 500}, {3, 2, 100}, {7, 24, 20}, {50, 300, 5},
    };
    // Every sweep this processor can make.
    std::vector<ByteSweep> sweeps;
    for (const ByteSweep sweep : {ByteSweep::narrow, ByteSweep::avx2, ByteSweep::avx512}) {
        if (sweep_available(sweep)) sweeps.push_back(sweep);
    }
    for (const std::size_t stop_at :
         {std::size_t{0}, std::size_t{63}, std::size_t{64}, std::size_t{255}, std::size_t{256},
          std::size_t{1500}, std::size_t{2999}, data.size()}) {
        std::string text = data;
        if (stop_at < text.size()) text[stop_at] = '\x1A';
        for (const std::size_t offset : {0, 1, 33}) {
            const std::string_view from = std::string_view(text).substr(offset);
            for (const Stretches& s : stretches) {
                std::vector<std::uint64_t> expected_marks(s.marks), marks(s.marks);
                const BytePass expected =
                    pass_one_by_one(from, '\n', s.first, s.every, expected_marks, '\x1A');
                for (const ByteSweep sweep : sweeps) {
                    std::fill(marks.begin(), marks.end(), 0);
                    const BytePass pass = pass_bytes(sweep, from.data(), from.size(), '\n', s.first,
                                                     s.every, marks, '\x1A');
                    const std::string where =
                        "sweep " + std::to_string(static_cast<int>(sweep)) + " stop " +
                        std::to_string(stop_at) + " offset " + std::to_string(offset) + " first " +
                        std::to_string(s.first) + " every " + std::to_string(s.every);
                    EXPECT_EQ(pass.length, expected.length) << where;
                    EXPECT_EQ(pass.found, expected.found) << where;
                    EXPECT_EQ(pass.stopped, expected.stopped) << where;
                    ASSERT_EQ(pass.marks, expected.marks) << where;
                    EXPECT_EQ(marks, expected_marks) << where;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tuvo
