// The processor's features, asked once.
#include "platform/processor.h"

namespace tuvo::platform {

// Asks the compiler's processor probe once per feature set and keeps each answer in a
// function-local static, so later calls only read it; on other architectures both answers are
// false.
bool has_avx2() {
#if defined(__x86_64__)
    static const bool supported = __builtin_cpu_supports("avx2") != 0;
    return supported;
#else
    return false;
#endif
}

bool has_avx512() {
#if defined(__x86_64__)
    static const bool supported = __builtin_cpu_supports("avx512f") != 0 &&
                                  __builtin_cpu_supports("avx512bw") != 0 &&
                                  __builtin_cpu_supports("bmi2") != 0;
    return supported;
#else
    return false;
#endif
}

}  // namespace tuvo::platform
