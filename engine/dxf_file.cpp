#include "engine/dxf_file.h"

#include <cstddef>
#include <string>

#include "engine/dxf_syntax.h"
#include "engine/line_ends.h"
#include "platform/fs_status.h"

namespace tolvaner::engine {
namespace {

// The bytes to write: every line followed by CR LF. The filter's result
// already is that; a buffer read from a file with other line ends, or whose
// last line has none, is made so here.
std::string_view ContentOf(const DxfLineBuffer& lines, std::string& converted) {
    const std::string_view text = lines.Text();
    if (lines.CrLfThroughout() && (text.empty() || text.back() == '\n')) return text;
    converted.clear();
    converted.reserve(text.size() + 2);
    AppendWithCrLf(text, lines.CrLfThroughout(), converted);
    return converted;
}

// The reason for a file over the line limit; counted again, since a
// refused file is rare.
std::string LineLimitReason(std::string_view bytes, int maxLines, std::string_view advice) {
    std::string reason = "it has " + std::to_string(ScanLineEnds(bytes).lines) +
                         " lines, more than the limit of " + std::to_string(maxLines);
    if (!advice.empty()) reason += " (" + std::string(advice) + ")";
    return reason;
}

}  // namespace

bool ReadDxfFile(platform::FileSystem& fs, std::string_view sosFullName, DxfLineBuffer& sourceLines,
                 platform::Dialogs& dialogs, int maxLines, std::string_view limitAdvice,
                 platform::HeldFile* held) {
    // The spare bytes hold the file before the last one, so their capacity is reused.
    if (const platform::FsStatus read =
            fs.ReadFile(sosFullName, sourceLines.SpareBytes(), static_cast<std::size_t>(-1), held);
        !read.ok()) {
        dialogs.ShowFailure(kReadErrorMessage, platform::ExplainRead(read));
        return false;
    }
    // A binary file has no lines to count: the filter refuses it as no DXF text.
    if (IsBinaryDxf(sourceLines.SpareBytes())) maxLines = kNoLineLimit;
    if (!AdoptSpareBytesAsLines(sourceLines, maxLines)) {
        dialogs.ShowFailure(kReadErrorMessage,
                            LineLimitReason(sourceLines.SpareBytes(), maxLines, limitAdvice));
        return false;
    }
    return true;
}

WriteOutcome WriteDxfFile(platform::FileSystem& fs, const DxfLineBuffer& resultLines,
                          std::string_view dstFullName, platform::Dialogs& dialogs,
                          const WriteGuard& guard) {
    std::string converted;
    return WriteDxfFile(fs, platform::WholeContent(ContentOf(resultLines, converted)), dstFullName,
                        dialogs, guard);
}

WriteOutcome WriteDxfFile(platform::FileSystem& fs, const platform::FileContent& content,
                          std::string_view dstFullName, platform::Dialogs& dialogs,
                          const WriteGuard& guard) {
    // A file the user may not read is there all the same.
    const bool exists =
        guard.destination != nullptr ? guard.destination->exists : fs.FileExists(dstFullName);
    if (exists && dialogs.AskYesNo(kOverwriteQuestion) == platform::kAnswerNo) {
        return WriteOutcome::Declined;
    }

    std::optional<std::string> refused;
    platform::ReplaceRule rule;
    rule.replaceExisting = exists;
    rule.fileRead = guard.fileRead;
    rule.written = guard.written;
    rule.holdOpen = guard.holdOpen;
    if (guard.refusal) {
        rule.mayReplace = [&](const platform::FileIdentity& found) {
            refused = guard.refusal(found);
            return !refused;
        };
    }
    // The replace is atomic: on failure the destination keeps its old content.
    platform::FsStatus replaced = fs.ReplaceFile(dstFullName, content, rule);
    if (replaced.error == platform::FsError::AlreadyExists && !rule.replaceExisting) {
        // Made by someone else since the question was not asked: asked now.
        if (dialogs.AskYesNo(kOverwriteQuestion) == platform::kAnswerNo) {
            return WriteOutcome::Declined;
        }
        rule.replaceExisting = true;
        replaced = fs.ReplaceFile(dstFullName, content, rule);
    }
    if (!replaced) {
        dialogs.ShowFailure(kWriteErrorMessage,
                            replaced.error == platform::FsError::Refused && refused
                                ? *refused
                                : platform::Explain(replaced));
        return WriteOutcome::Failed;
    }
    return WriteOutcome::Written;
}

}  // namespace tolvaner::engine
