#pragma once
// What the end-to-end robustness tests share: a temporary folder in which the
// built tolvaner-batch runs, drawings made in the drawings' code page, whole
// snapshots of folders (hidden temporary files included), and the corpus of
// real DXF files.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/batch_program_test.h"
#include "tests/support/dxf_model.h"

namespace tolvaner::e2e {

using support::CorpusFolder;
using support::ProgramResult;
using support::SameSnapshot;
using support::Snapshot;
using support::SnapshotOf;
using support::TerminalAnswer;
using LineList = std::vector<std::string>;

// Lines given in UTF-8, each converted to CP932 and followed by CR LF.
std::string Dxf(const LineList& utf8Lines);
// Lines as they are (bytes), each followed by CR LF: what the program writes.
std::string WithCrLf(const LineList& lines);
// The lines of a file as the program reads them (tests/support).
using support::PlainLines;

// A small drawing: a LINE on 1-0 and a TEXT on 壁, which -t LINE,TEXT
// -l 1-0,壁 removes, and a CIRCLE on 2-0 that stays.
extern const LineList kDrawingLines;
// kDrawingLines less the LINE and the TEXT.
extern const LineList kDrawingFilteredLines;
// The options that filter kDrawingLines into kDrawingFilteredLines.
extern const std::vector<std::string> kDrawingSelection;

// kDrawingSelection followed by more arguments.
std::vector<std::string> Arguments(std::vector<std::string> more);

// The drawing with comment lines ("999" and its text) in front, so that it
// has `lines` lines in all; the filter copies them as they are.
LineList PaddedDrawing(std::size_t lines, const LineList& drawing);

// Whether text holds part.
bool Contains(std::string_view text, std::string_view part);

// Whether a running process catches every signal that ends a run (SIGHUP,
// SIGINT, SIGQUIT and SIGTERM in the "SigCgt" mask of /proc/PID/status), as
// the programs do once their start has set their handlers. One signal says
// nothing about whose handler it is: a shell waiting for a command catches
// SIGINT, and its mask still reads so for a moment after /proc/PID/exe has
// become the program that the shell execs.
bool CatchesEndingSignals(pid_t pid);
// The mask itself: bit N - 1 for signal N; 0 when the process is gone.
unsigned long long CaughtSignals(pid_t pid);

// Waits until a running process CatchesEndingSignals, so that a test's
// signal meets the program's own handler; false if the process ends first,
// or after two minutes (a guard against a program that never sets them, far
// beyond any start: no measure of one).
bool WaitUntilCaught(pid_t pid);

// Sends `signal` to a running program once reached() says it has come far
// enough. reached() is asked while the program is stopped (SIGSTOP), and
// the signal is sent before it goes on (SIGCONT), so that the program is
// where reached() saw it however late this thread is scheduled. False if
// the program ended before reached() said so: a run that finished before
// its signal, which says nothing about the signal.
bool SignalWhenReached(pid_t pid, int signal, const std::function<bool()>& reached);

using E2eTest = support::BatchProgramTest;

}  // namespace tolvaner::e2e
