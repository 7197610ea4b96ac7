#include "platform/read_limit.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace tolvaner::platform::native {

std::size_t ReadLimit(std::size_t maxBytes) {
    static const std::size_t memory = PhysicalMemoryBytes();  // asked once per program
    return memory == 0 ? maxBytes : std::min(maxBytes, memory / 4);
}

bool TryResize(std::string& text, std::size_t size) {
    try {
        text.resize(size);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

}  // namespace tolvaner::platform::native
