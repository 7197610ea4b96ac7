#pragma once
// How the program meets the signals that end it, so that none leaves a
// temporary file of a replace behind. Called once at the start of each
// program, before anything is written.
//
// POSIX: SIGXFSZ is ignored, so that a write past the file-size limit
// (ulimit -f) fails with EFBIG and is that file's write failure instead of
// killing the run; SIGPIPE is ignored, so that a write to a pipe whose
// reader has gone fails with EPIPE and is reported as any failed write is;
// SIGHUP, SIGINT, SIGQUIT and SIGTERM remove the named temporary file being
// written (if any) and end the process at once with the conventional status
// 128 + the signal (129, 130, 131, 143). SIGKILL cannot be caught: where the file
// system allows, the result is written as an unnamed file that the system
// drops with the process (native_fs_posix.cpp).
// Windows: Ctrl+C, Ctrl+Break and closing the console remove the temporary
// file before the system ends the process.

namespace tolvaner::platform {

void PrepareForSignals();

}  // namespace tolvaner::platform
