#pragma once
// The exit statuses of tolvaner-batch, for scripts that run it.

namespace tolvaner::cli {

inline constexpr int kExitOk = 0;          // no file failed
inline constexpr int kExitFileFailed = 1;  // a file was not read, was no usable DXF, or not written
inline constexpr int kExitUsage = 2;       // the command line cannot be run; nothing was touched
inline constexpr int kExitOutputFailed = 3;  // the report could not be written to standard output
// Ended by SIGHUP, SIGINT, SIGQUIT or SIGTERM: 128 + the signal, 129, 130, 131 and
// 143 (platform/signals.h).

}  // namespace tolvaner::cli
