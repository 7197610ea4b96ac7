#pragma once
// Reading a DXF file into a line buffer and writing one out. Both report
// their own failures to the user through the dialogs and return normally, so
// that a run can go on with the next file; the result tells the caller what
// happened.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/dxf_line_buffer.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"

namespace tolvaner::engine {

inline constexpr std::string_view kReadErrorMessage = "読み込みｴﾗｰ";
inline constexpr std::string_view kWriteErrorMessage = "dxf_file 書き込みｴﾗｰ";
inline constexpr std::string_view kOverwriteQuestion = "同名ﾌｧｲﾙがあります。上書きして良いですか";

// Reads sosFullName into sourceLines: lines end at CR LF or at a lone LF; a
// CR not followed by LF stays in its line; text after the last line end is
// one more line. More than maxLines lines (kNoLineLimit: any number), or a
// file that cannot be opened or read whole (it changed meanwhile, or the
// memory for it could not be had), shows kReadErrorMessage with the reason
// (limitAdvice, when given, after the line limit's) and returns false;
// sourceLines then still holds the file it held before. A binary DXF file
// is read whatever its length, for the filter to refuse. With `held`, the
// file read stays known there (WriteGuard::fileRead).
// A large file is mapped, not read (FileSystem::ReadFile): whoever walks
// its lines asks SourceChangedMeanwhile after, before anything is written.
bool ReadDxfFile(platform::FileSystem& fs, std::string_view sosFullName, DxfLineBuffer& sourceLines,
                 platform::Dialogs& dialogs, int maxLines = MaxLines,
                 std::string_view limitAdvice = {}, platform::HeldFile* held = nullptr);

// Whether the file in sourceLines changed since ReadDxfFile opened it
// (DxfLineBuffer::SourceStillAsRead): then kReadErrorMessage is shown with
// "it changed while it was read", as for a file that changed during its
// read, and what was found in its lines must not be used.
bool SourceChangedMeanwhile(const DxfLineBuffer& sourceLines, platform::Dialogs& dialogs);

enum class WriteOutcome {
    Written,
    Declined,  // the destination exists and the user said No
    Failed,    // kWriteErrorMessage was shown; the destination is as it was
    // The source the result was written from changed meanwhile
    // (WriteGuard::sourceLines): kReadErrorMessage was shown with "it changed
    // while it was read"; the destination is as it was.
    SourceChanged,
};

// What the write may replace, checked on the file at the destination's name
// just before the result takes it (platform::ReplaceRule).
struct WriteGuard {
    // Set: the destination is the file read, and only that file is replaced.
    const platform::HeldFile* fileRead = nullptr;
    // Set: why the file found at the destination must not be replaced
    // (shown with kWriteErrorMessage); nothing when it may be.
    std::function<std::optional<std::string>(const platform::FileIdentity& found)> refusal;
    // Set: receives the written file, held for the end of the run's flush.
    platform::HeldFile* written = nullptr;
    // Set with `written`: whether it must hold a descriptor of the file
    // (platform::ReplaceRule::holdOpen).
    std::function<bool(const platform::FileIdentity& written)> holdOpen;
    // Set: what the caller's own look at the destination found just before
    // (FileSystem::Examine), which answers whether a file is there; unset:
    // WriteDxfFile looks itself.
    const platform::PathEntry* destination = nullptr;
    // Set: the lines the content is written from. Their file is checked once
    // the content is written and before it takes the name
    // (DxfLineBuffer::SourceStillAsRead): a mapped file changed meanwhile
    // gave the writer other bytes than the filter walked.
    const DxfLineBuffer* sourceLines = nullptr;
};

// Writes the lines of resultLines, each followed by CR LF, to
// dstFullName, through the platform's atomic replace. When a file is at the
// destination (FileExists, or WriteGuard::destination: readable or not),
// kOverwriteQuestion is asked
// first; when there was none, the result takes the name only while it is
// free, and a file made there meanwhile is asked about as well.
WriteOutcome WriteDxfFile(platform::FileSystem& fs, const DxfLineBuffer& resultLines,
                          std::string_view dstFullName, platform::Dialogs& dialogs,
                          const WriteGuard& guard = {});
// The same for bytes that are given piece by piece and already end each
// line in CR LF, as the filter's result (ResultRuns) does.
WriteOutcome WriteDxfFile(platform::FileSystem& fs, const platform::FileContent& content,
                          std::string_view dstFullName, platform::Dialogs& dialogs,
                          const WriteGuard& guard = {});

}  // namespace tolvaner::engine
