#pragma once
// Small drawings and settings files written in the tests as UTF-8 text, one
// line per LF, and stored as the files are: each line in the code page,
// followed by CR LF. A character the code page lacks converts as the
// platform's conversion makes it (no failure).

#include <string>
#include <string_view>

namespace tolvaner::support {

// A final LF ends the last line; no empty line is added after it.
std::string CodePageLines(std::string_view utf8);

}  // namespace tolvaner::support
