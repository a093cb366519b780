// What the processor offers beyond the baseline x86-64 the program is built for:
// the wide sweeps of the text search and the viewer are chosen by it at run time.
#pragma once

// Where the processor family has them, the wide sweeps and their intrinsics are built
// (TUVO_WIDE_SCAN); which of them may run is asked below.
#if defined(__x86_64__)
#include <immintrin.h>
#define TUVO_WIDE_SCAN 1
#endif

namespace tuvo::platform {

// AVX2 (thirty-two bytes a step).
bool has_avx2();
// AVX-512 with byte operations and BMI2 (sixty-four bytes a step).
bool has_avx512();

}  // namespace tuvo::platform
