#include "engine/dxf_file.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/line_splitter.h"

namespace tolvaner::engine {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Lines 1 to Count(), each followed by CR LF. Lines that follow one another
// in the bytes they view, joined there by CR LF, are copied as one block:
// the kept records of a CR LF file go out in a few long copies instead of a
// copy per line. A line views a string's bytes or a literal (see
// dxf_line_buffer.h), or nothing when it was never set, so the byte after a
// line that views bytes is readable: its line end or the terminating NUL; the
// byte after that is read only when the first is a CR.
std::string ContentOf(const DxfLineBuffer& lines) {
    const int n = lines.Count();
    std::size_t size = 0;
    for (int i = 1; i <= n; ++i) size += lines.Line(i).size() + kLineEnd.size();
    std::string content;
    content.reserve(size);
    if (n == 0) return content;

    const char* blockStart = lines.Line(1).data();
    const char* blockEnd = blockStart + lines.Line(1).size();
    for (int i = 2; i <= n; ++i) {
        const std::string_view line = lines.Line(i);
        if (reinterpret_cast<std::uintptr_t>(line.data()) ==
                reinterpret_cast<std::uintptr_t>(blockEnd) + 2 &&
            blockEnd != nullptr && blockEnd[0] == '\r' && blockEnd[1] == '\n') {
            blockEnd = line.data() + line.size();
            continue;
        }
        content.append(blockStart, blockEnd);
        content += kLineEnd;
        blockStart = line.data();
        blockEnd = blockStart + line.size();
    }
    content.append(blockStart, blockEnd);
    content += kLineEnd;
    return content;
}

}  // namespace

bool ReadDxfFile(platform::FileSystem& fs, std::string_view sosFullName, DxfLineBuffer& sourceLines,
                 platform::Dialogs& dialogs) {
    // The spare bytes hold the file before the last one, so their capacity is reused.
    if (!fs.ReadFile(sosFullName, sourceLines.SpareBytes()).ok() ||
        !AdoptSpareBytesAsLines(sourceLines)) {
        dialogs.ShowMessage(kReadErrorMessage);
        return false;
    }
    return true;
}

WriteOutcome WriteDxfFile(platform::FileSystem& fs, const DxfLineBuffer& resultLines,
                          std::string_view dstFullName, platform::Dialogs& dialogs) {
    // Any path that cannot be opened for reading counts as absent: no question.
    if (fs.CanOpenForReading(dstFullName) &&
        dialogs.AskYesNo(kOverwriteQuestion) == platform::kAnswerNo) {
        return WriteOutcome::Declined;
    }

    const std::string content = ContentOf(resultLines);

    // The replace is atomic: on failure the destination keeps its old content.
    if (!fs.ReplaceFile(dstFullName, content).ok()) {
        dialogs.ShowMessage(kWriteErrorMessage);
        return WriteOutcome::Failed;
    }
    return WriteOutcome::Written;
}

}  // namespace tolvaner::engine
