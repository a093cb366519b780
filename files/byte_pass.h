// A pass over bytes in one sweep: it finds where stretches of a given number of
// one byte value end (the line feeds that end every n-th line) and stops at a stop
// byte (the Ctrl+Z that ends a text). The viewer passes over pages with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tuvo {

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
