#include "platform/read_limit.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace tolvaner::platform::native {

std::size_t ReadLimit(std::size_t maxBytes) {
    static const std::size_t memory = PhysicalMemoryBytes();  // asked once per program
    return memory == 0 ? maxBytes : std::min(maxBytes, memory / 4);
}

FsError TryResize(std::string& text, std::size_t size) {
    try {
        text.resize(size);
        return FsError::None;
    } catch (const std::bad_alloc&) {
        return FsError::NoMemory;
    } catch (const std::length_error&) {
        return FsError::TooLarge;
    }
}

}  // namespace tolvaner::platform::native
