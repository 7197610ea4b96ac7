#include "engine/line_splitter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace tolvaner::engine {

int CountLines(std::string_view bytes) {
    if (bytes.empty()) return 0;
    auto ends = std::count(bytes.begin(), bytes.end(), '\n');
    if (bytes.back() != '\n') ++ends;  // unterminated last line
    // A file this large is refused anyway; the clamp keeps the count an int.
    return static_cast<int>(std::min<std::ptrdiff_t>(ends, MaxLines + 1));
}

bool AdoptSpareBytesAsLines(DxfLineBuffer& buffer) {
    // Counted before adopting, so that a refused file leaves the buffer as it was.
    const int n = CountLines(buffer.SpareBytes());
    if (n > MaxLines) return false;
    // Split only after the swap: views into a short string's inline storage
    // would not follow it from one member to the other.
    buffer.AdoptSpareBytes();
    const std::string& bytes = buffer.Bytes();
    const char* pos = bytes.data();
    const char* const end = pos + bytes.size();
    int i = 0;
    while (pos != end) {
        const void* lf = std::memchr(pos, '\n', static_cast<std::size_t>(end - pos));
        const char* lineEnd = lf != nullptr ? static_cast<const char*>(lf) : end;
        const char* next = lf != nullptr ? lineEnd + 1 : end;
        if (lf != nullptr && lineEnd != pos && lineEnd[-1] == '\r') --lineEnd;
        buffer.SetLine(++i, std::string_view(pos, static_cast<std::size_t>(lineEnd - pos)));
        pos = next;
    }
    buffer.SetCount(i);
    return true;
}

}  // namespace tolvaner::engine
