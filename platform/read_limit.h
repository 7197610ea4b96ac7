#pragma once
// How much a whole-file read may take, and growing its buffer without an
// exception. Internal to platform/: shared by both native file systems.

#include <cstddef>
#include <string>

#include "platform/fs_status.h"

namespace tolvaner::platform::native {

// The machine's memory in bytes; 0 when the system does not say.
std::size_t PhysicalMemoryBytes();

// The caller's limit, lowered to what the machine can hold: a file's bytes,
// the filter's result and the line table live side by side, so a file of
// more than a quarter of the memory cannot be held (and a sparse file of a
// terabyte must not be tried).
std::size_t ReadLimit(std::size_t maxBytes);

// Grows or shrinks a string: FsError::None, or NoMemory where the memory
// cannot be had, TooLarge past what a string can hold.
FsError TryResize(std::string& text, std::size_t size);

}  // namespace tolvaner::platform::native
