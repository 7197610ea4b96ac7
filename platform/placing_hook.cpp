/*
 * Keeps one process-wide callback in an atomic pointer; a later store replaces the earlier one,
 * and nullptr switches it off.
 */
#include "platform/placing_hook.h"

#include <atomic>

namespace tolvaner::platform {

namespace {
std::atomic<PlacingHook> placingHook{nullptr};
}  // namespace

void SetPlacingHook(PlacingHook hook) { placingHook.store(hook); }

void native::BeforePlacing(const std::filesystem::path& destination) {
    if (const PlacingHook hook = placingHook.load()) hook(destination);
}

}  // namespace tolvaner::platform
