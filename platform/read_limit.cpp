#include "platform/read_limit.h"

#include <algorithm>
#include <cstring>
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

FsStatus ReadToEnd(unsigned long long expected, std::size_t maxBytes, const ReadSome& readSome,
                   std::string& out) {
    maxBytes = ReadLimit(maxBytes);
    if (expected > maxBytes) return {FsError::TooLarge};
    // The old content is overwritten, not cleared first: only bytes beyond
    // its size are zeroed by the resize.
    if (const FsError resized = TryResize(out, static_cast<std::size_t>(expected));
        resized != FsError::None) {
        return {resized};
    }
    std::size_t got = 0;
    for (;;) {
        if (got == out.size()) {
            if (out.size() >= maxBytes) {
                char extra;
                const auto more = readSome(&extra, 1);
                if (!more) return more.status;
                if (more.value > 0) return {FsError::TooLarge};
                break;
            }
            // All that was expected is in. A small read tells whether the file
            // ends there, before the string grows (and zeroes its new bytes)
            // for a file that grew meanwhile or gave no size.
            char probe[4096];
            const auto more = readSome(probe, std::min(sizeof probe, maxBytes - got));
            if (!more) return more.status;
            if (more.value == 0) break;
            const std::size_t grown = out.size() < 4096 ? 4096 : out.size() * 2;
            if (const FsError resized =
                    TryResize(out, std::min(std::max(grown, got + more.value), maxBytes));
                resized != FsError::None) {
                return {resized};
            }
            std::memcpy(out.data() + got, probe, more.value);
            got += more.value;
            continue;
        }
        const auto n = readSome(out.data() + got, out.size() - got);
        if (!n) return n.status;
        if (n.value == 0) break;
        got += n.value;
    }
    out.resize(got);
    return FsStatus::Ok();
}

}  // namespace tolvaner::platform::native
