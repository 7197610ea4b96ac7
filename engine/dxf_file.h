#pragma once
// Reading a DXF file into a line buffer and writing one out. Both report
// their own failures to the user through the dialogs and return normally, so
// that a run can go on with the next file; the result tells the caller what
// happened.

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
// is read whatever its length, for the filter to refuse.
bool ReadDxfFile(platform::FileSystem& fs, std::string_view sosFullName, DxfLineBuffer& sourceLines,
                 platform::Dialogs& dialogs, int maxLines = MaxLines,
                 std::string_view limitAdvice = {});

enum class WriteOutcome {
    Written,
    Declined,  // the destination exists and the user said No
    Failed,    // kWriteErrorMessage was shown; the destination is as it was
};

// Writes the lines of resultLines, each followed by CR LF, to
// dstFullName, through the platform's atomic replace. When the destination
// can be opened for reading it exists, and kOverwriteQuestion is asked first.
WriteOutcome WriteDxfFile(platform::FileSystem& fs, const DxfLineBuffer& resultLines,
                          std::string_view dstFullName, platform::Dialogs& dialogs);

}  // namespace tolvaner::engine
