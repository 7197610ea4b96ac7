#include "platform/pending_files.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace tolvaner::platform::native {

namespace {

constexpr std::size_t kSlots = 8;         // one replace at a time, with room to spare
constexpr std::size_t kNameUnits = 4096;  // PATH_MAX on Linux; more than MAX_PATH on Windows

struct Slot {
    std::atomic<bool> taken{false};  // claimed by a PendingFile
    std::atomic<bool> ready{false};  // the name is complete and may be read
    std::array<std::filesystem::path::value_type, kNameUnits> name{};
};

std::array<Slot, kSlots> slots;

}  // namespace

PendingFile::PendingFile(const std::filesystem::path& path) {
    const auto& text = path.native();
    if (text.size() >= kNameUnits) return;
    for (std::size_t i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (!slots[i].taken.compare_exchange_strong(expected, true)) continue;
        text.copy(slots[i].name.data(), text.size());
        slots[i].name[text.size()] = 0;
        slots[i].ready.store(true);
        slot_ = static_cast<int>(i);
        return;
    }
}

PendingFile::~PendingFile() {
    if (slot_ < 0) return;
    Slot& slot = slots[static_cast<std::size_t>(slot_)];
    slot.ready.store(false);
    slot.taken.store(false);
}

void ForEachPendingFile(void (*remove)(const std::filesystem::path::value_type* name)) {
    for (Slot& slot : slots) {
        if (slot.ready.load()) remove(slot.name.data());
    }
}

}  // namespace tolvaner::platform::native
