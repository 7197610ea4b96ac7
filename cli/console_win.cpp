// The command line's process side on Windows: the arguments come from the
// wide command line (argv is in the ANSI code page, which cannot hold every
// name), and a console is written wide text so that Japanese messages show
// whatever the console's code page; a redirected stream gets UTF-8 bytes.

#include <cstdio>

#include "cli/console.h"
#include "platform/wide_text_win.h"
#include "platform/win32_api_win.h"
// After windows.h, which it needs.
#include <shellapi.h>

namespace tolvaner::cli {

namespace {

std::optional<std::string> outputFailure;

// False when the stream refused the text.
bool WriteTo(DWORD stream, FILE* file, std::string_view utf8) {
    HANDLE handle = ::GetStdHandle(stream);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode)) {
        const std::wstring wide = platform::win::WideFromUtf8(utf8);
        DWORD written = 0;
        return ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written,
                               nullptr) != FALSE;
    }
    const bool written = std::fwrite(utf8.data(), 1, utf8.size(), file) == utf8.size();
    return std::fflush(file) == 0 && written;
}

}  // namespace

std::vector<std::string> ArgumentsAsUtf8(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (wide == nullptr) {
        for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
        return arguments;
    }
    for (int i = 1; i < count; ++i) arguments.push_back(platform::win::Utf8FromWide(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

void WriteOutput(std::string_view utf8) {
    if (!WriteTo(STD_OUTPUT_HANDLE, stdout, utf8) && !outputFailure) {
        outputFailure = "the standard output refused the text";
        std::clearerr(stdout);
    }
}

std::optional<std::string> OutputFailure() { return outputFailure; }

void WriteError(std::string_view utf8) { WriteTo(STD_ERROR_HANDLE, stderr, utf8); }

}  // namespace tolvaner::cli
