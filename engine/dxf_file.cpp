#include "engine/dxf_file.h"

#include <cstddef>
#include <optional>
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

// The content, then the check that the file it was written from is still
// as it was opened; that failure comes first, since a mapped file cut short
// also makes the write itself fail (EFAULT).
class CheckedAfterWriting final : public platform::FileContent {
public:
    CheckedAfterWriting(const platform::FileContent& content, const DxfLineBuffer& source,
                        bool& changed)
        : content_(content), source_(source), changed_(changed) {}

    platform::FsStatus WriteTo(const Put& put) const override {
        const platform::FsStatus written = content_.WriteTo(put);
        if (const platform::FsStatus still = source_.SourceStillAsRead(); !still) {
            changed_ = true;
            return still;
        }
        return written;
    }

private:
    const platform::FileContent& content_;
    const DxfLineBuffer& source_;
    bool& changed_;
};

}  // namespace

bool ReadDxfFile(platform::FileSystem& fs, std::string_view sosFullName, DxfLineBuffer& sourceLines,
                 platform::Dialogs& dialogs, int maxLines, std::string_view limitAdvice,
                 platform::HeldFile* held) {
    // The spare bytes hold the file before the last one, so their capacity
    // is reused; a large file is mapped instead (platform/mapped_source.h).
    if (const platform::FsStatus read =
            fs.ReadFile(sosFullName, sourceLines.SpareBytes(), sourceLines.SpareMapping(),
                        static_cast<std::size_t>(-1), held);
        !read.ok()) {
        dialogs.ShowFailure(kReadErrorMessage, platform::ExplainRead(read));
        return false;
    }
    const std::string_view bytes = sourceLines.SpareText();
    // A binary file has no lines to count: the filter refuses it as no DXF text.
    if (IsBinaryDxf(bytes)) maxLines = kNoLineLimit;
    // Counted before adopting, so that a refused file leaves the buffer as it was.
    const LineEnds ends = ScanLineEnds(bytes);
    if (maxLines != kNoLineLimit && ends.lines > maxLines) {
        // Lines counted in a mapped file that changed meanwhile are not the file's.
        const platform::FsStatus still = sourceLines.SpareMapping().StillAsRead();
        dialogs.ShowFailure(kReadErrorMessage, still ? LineLimitReason(bytes, maxLines, limitAdvice)
                                                     : platform::ExplainRead(still));
        sourceLines.SpareMapping().Release();
        return false;
    }
    sourceLines.AdoptSpareBytes(ends.lines, ends.crLfThroughout);
    return true;
}

bool SourceChangedMeanwhile(const DxfLineBuffer& sourceLines, platform::Dialogs& dialogs) {
    const platform::FsStatus still = sourceLines.SourceStillAsRead();
    if (still.ok()) return false;
    dialogs.ShowFailure(kReadErrorMessage, platform::ExplainRead(still));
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
    bool sourceChanged = false;
    std::optional<CheckedAfterWriting> checked;
    if (guard.sourceLines != nullptr) checked.emplace(content, *guard.sourceLines, sourceChanged);
    const platform::FileContent& written = checked ? *checked : content;
    // The replace is atomic: on failure the destination keeps its old content.
    platform::FsStatus replaced = fs.ReplaceFile(dstFullName, written, rule);
    if (replaced.error == platform::FsError::AlreadyExists && !rule.replaceExisting) {
        // Made by someone else since the question was not asked: asked now.
        if (dialogs.AskYesNo(kOverwriteQuestion) == platform::kAnswerNo) {
            return WriteOutcome::Declined;
        }
        rule.replaceExisting = true;
        replaced = fs.ReplaceFile(dstFullName, written, rule);
    }
    if (sourceChanged) {
        dialogs.ShowFailure(kReadErrorMessage, platform::ExplainRead(replaced));
        return WriteOutcome::SourceChanged;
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
