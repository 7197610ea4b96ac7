/*
 * Turns a moment into local date and time text with its UTC offset, which comes from breaking the
 * same moment down twice, as local time and as UTC, and subtracting.
 */
#include "platform/local_time.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace tolvaner::platform {
namespace {

bool LocalParts(std::time_t seconds, std::tm& parts) {
#ifdef _WIN32
    return localtime_s(&parts, &seconds) == 0;
#else
    return localtime_r(&seconds, &parts) != nullptr;
#endif
}

bool UtcParts(std::time_t seconds, std::tm& parts) {
#ifdef _WIN32
    return gmtime_s(&parts, &seconds) == 0;
#else
    return gmtime_r(&seconds, &parts) != nullptr;
#endif
}

// Minutes east of UTC, from the two readings of one moment: strftime's %z
// names the zone instead on some Windows C libraries.
int OffsetMinutes(const std::tm& local, const std::tm& utc) {
    int days = local.tm_yday - utc.tm_yday;
    // Day numbers restart at New Year: local 1 January (0) against UTC 31 December (364) would
    // give -364 instead of 1.
    if (local.tm_year != utc.tm_year) days = local.tm_year > utc.tm_year ? 1 : -1;
    return (days * 24 + local.tm_hour - utc.tm_hour) * 60 + local.tm_min - utc.tm_min;
}

}  // namespace

std::string LocalTimeText(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    if (!UtcParts(seconds, utc)) return "(no time)";
    std::tm local{};
    // With both readings equal, the offset comes out as +0000.
    if (!LocalParts(seconds, local)) local = utc;

    char text[48] = {};
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    const int offset = OffsetMinutes(local, utc);
    char zone[16] = {};
    // The sign is written apart because -30 / 60 is 0 and would lose it; -30 gives -0030.
    std::snprintf(zone, sizeof zone, " %c%02d%02d", offset < 0 ? '-' : '+', std::abs(offset) / 60,
                  std::abs(offset) % 60);
    return std::string(text, length) + zone;
}

}  // namespace tolvaner::platform
