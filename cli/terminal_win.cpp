// The console on Windows: CONIN$ and CONOUT$ open for any process that has a
// console, whatever its standard handles are; text goes and comes wide, so
// that the Japanese question shows whatever the console's code page.

#include "cli/terminal.h"
#include "platform/wide_text_win.h"
#include "platform/win32_api_win.h"

namespace tolvaner::cli {

namespace {

HANDLE AsHandle(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }

std::intptr_t OpenConsole(const wchar_t* name) {
    HANDLE handle =
        ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE) return -1;
    // A handle that is no console's (a redirected device) is no terminal.
    if (!::GetConsoleMode(handle, &mode)) {
        ::CloseHandle(handle);
        return -1;
    }
    return reinterpret_cast<std::intptr_t>(handle);
}

}  // namespace

std::optional<Terminal> Terminal::Open() {
    const std::intptr_t input = OpenConsole(L"CONIN$");
    if (input == -1) return std::nullopt;
    const std::intptr_t output = OpenConsole(L"CONOUT$");
    if (output == -1) {
        ::CloseHandle(AsHandle(input));
        return std::nullopt;
    }
    return Terminal(input, output);
}

void Terminal::Close() {
    if (input_ != -1) ::CloseHandle(AsHandle(input_));
    if (output_ != -1) ::CloseHandle(AsHandle(output_));
    input_ = output_ = -1;
}

void Terminal::Write(std::string_view utf8) {
    const std::wstring wide = platform::win::WideFromUtf8(utf8);
    DWORD written = 0;
    ::WriteConsoleW(AsHandle(output_), wide.data(), static_cast<DWORD>(wide.size()), &written,
                    nullptr);
}

std::optional<std::string> Terminal::ReadLine() {
    // The console gives whole lines in its line mode, ending in CR LF.
    std::wstring line;
    wchar_t c = 0;
    for (;;) {
        DWORD read = 0;
        if (!::ReadConsoleW(AsHandle(input_), &c, 1, &read, nullptr) || read == 0) {
            if (line.empty()) return std::nullopt;
            break;
        }
        if (c == L'\n') break;
        line += c;
    }
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    return platform::win::Utf8FromWide(line);
}

}  // namespace tolvaner::cli
