#include "engine/dxf_file.h"

#include <cstddef>
#include <string>

#include "engine/line_splitter.h"

namespace tolvaner::engine {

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

    constexpr std::string_view kLineEnd = "\r\n";
    const int n = resultLines.Count();
    std::size_t size = 0;
    for (int i = 1; i <= n; ++i) size += resultLines.Line(i).size() + kLineEnd.size();
    std::string content;
    content.reserve(size);
    for (int i = 1; i <= n; ++i) {
        content += resultLines.Line(i);
        content += kLineEnd;
    }

    // The replace is atomic: on failure the destination keeps its old content.
    if (!fs.ReplaceFile(dstFullName, content).ok()) {
        dialogs.ShowMessage(kWriteErrorMessage);
        return WriteOutcome::Failed;
    }
    return WriteOutcome::Written;
}

}  // namespace tolvaner::engine
