#pragma once
// <windows.h> for the platform's Windows sources: without the min and max
// macros, which break std::numeric_limits, and without the rarely used parts.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
