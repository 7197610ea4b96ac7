#pragma once
// The machine's local time as a person reads it in a record. Nothing fails:
// a time the system cannot convert reads as UTC.

#include <chrono>
#include <string>

namespace tolvaner::platform {

// "2026-12-21 11:40:12 +0900": the local date and time to the second, and
// the local offset from UTC.
std::string LocalTimeText(std::chrono::system_clock::time_point when);

}  // namespace tolvaner::platform
