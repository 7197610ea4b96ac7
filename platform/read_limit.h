#pragma once
// How much a whole-file read may take, growing its buffer without an
// exception, and the read itself to the file's end. Internal to platform/:
// shared by both native file systems.

#include <cstddef>
#include <functional>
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

// One read of at most `room` bytes of an open file: how many came, 0 at the
// end; a failure with the system's reason.
using ReadSome = std::function<FsResult<std::size_t>(char* into, std::size_t room)>;

// The bytes of an open file from where it stands to its end, into `out` (its
// memory reused): TooLarge past maxBytes (lowered by ReadLimit), before
// reading when the system's size says so. `expected` is the size the system
// gave: one read where it is right; the loop copes with a file that changes
// meanwhile and with one whose size is not known beforehand.
FsStatus ReadToEnd(unsigned long long expected, std::size_t maxBytes, const ReadSome& readSome,
                   std::string& out);

}  // namespace tolvaner::platform::native
