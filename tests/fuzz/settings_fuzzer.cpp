// Fuzz target: the settings reader on any bytes. Besides the sanitizers'
// findings, a broken promise traps: a failure names a line of the format
// (1 to 273), and a file that reads whole is written back by the writer as
// bytes that read whole again and write back to the same bytes, so that
// saving what was loaded loses nothing a second time.

#ifdef NDEBUG
#error "the fuzz targets rely on the libraries' assertions: build without NDEBUG"
#endif

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/settings_parse.h"
#include "settings/settings_record.h"
#include "settings/settings_writer.h"

namespace {

void Require(bool promise) {
    if (!promise) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace settings = tolvaner::settings;
    const settings::SettingsParse parse =
        settings::ParseSettings(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parse.ok()) {
        Require(parse.failure->line >= 1 && parse.failure->line <= settings::kSettingsLineCount);
        return 0;
    }

    const std::string written = settings::SettingsBytes(parse.record);
    const settings::SettingsParse again = settings::ParseSettings(written);
    Require(again.ok());
    Require(settings::SettingsBytes(again.record) == written);
    return 0;
}
