#pragma once
// Whether the engine's byte searches use SSE2 (every x86-64 processor has
// it). The CMake option TOLVANER_SIMD=OFF defines TOLVANER_NO_SIMD, which
// builds the portable code instead, so that it is tested too.
//
// AVX2 is no part of plain x86-64, Debian's baseline, so it is chosen at
// run time: a function built for it carries TOLVANER_AVX2_TARGET and is
// called only where HasAvx2() says the processor runs it.

#if !defined(TOLVANER_NO_SIMD) && (defined(__SSE2__) || defined(_M_X64))
#include <emmintrin.h>
#define TOLVANER_SSE2 1
#endif

#if defined(TOLVANER_SSE2) && defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define TOLVANER_AVX2_AT_RUN_TIME 1
#define TOLVANER_AVX2_TARGET __attribute__((target("avx2,bmi,bmi2,popcnt,pclmul")))

namespace tolvaner::engine {

// Whether the processor runs the functions built for AVX2, with the bit
// operations, the population count and the carry-less multiply beside it.
inline bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                            __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt") &&
                            __builtin_cpu_supports("pclmul");
    return has;
}

}  // namespace tolvaner::engine
#endif
