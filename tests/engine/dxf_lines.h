#pragma once
// Helpers of the engine tests: fixtures as line lists, and one assertion that
// compares two line lists and names the first line where they part.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/dxf_line_buffer.h"
#include "engine/result_runs.h"
#include "tests/support/dxf_model.h"

namespace tolvaner::engine::testing {

using LineList = std::vector<std::string>;

// A fixture's lines: the text split at LF, with no empty line after a final LF.
// The tests' own split, so that the reader is not checked against itself.
LineList FixtureLines(std::string_view text);

// A file's lines by the reader's rule spelt out plainly (tests/support).
using support::PlainLines;

// The lines of a buffer's bytes, by PlainLines; their number is checked
// against its Count().
LineList LinesOf(const DxfLineBuffer& buffer);

// Puts bytes into buffer as a read of a file holding them would.
void LoadBytes(DxfLineBuffer& buffer, std::string_view bytes);

// The lines joined, each followed by CR LF: the bytes a write must give.
std::string WithCrLf(const LineList& lines);

// Passes when actual holds exactly the expected lines; otherwise names the
// first differing line (bytes escaped) and both counts.
::testing::AssertionResult SameLines(const LineList& expected, const LineList& actual);
::testing::AssertionResult SameLines(const LineList& expected, const DxfLineBuffer& actual);
// The filter's result by the bytes it writes, which must end every line in CR LF.
::testing::AssertionResult SameLines(const LineList& expected, const ResultRuns& actual);

}  // namespace tolvaner::engine::testing
