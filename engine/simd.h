#pragma once
// Whether the engine's byte searches use SSE2 (every x86-64 processor has
// it). The CMake option TOLVANER_SIMD=OFF defines TOLVANER_NO_SIMD, which
// builds the portable code instead, so that it is tested too.

#if !defined(TOLVANER_NO_SIMD) && (defined(__SSE2__) || defined(_M_X64))
#include <emmintrin.h>
#define TOLVANER_SSE2 1
#endif
