#pragma once
// The encoding a drawing's text is written in, as its header says, and the
// decoding of a value in it. Drawings of the AC1021 format and later hold
// UTF-8; older ones the Windows code page that $DWGCODEPAGE names, and
// files with neither variable (Jw_cad writes no header) CP932. Nothing here
// fails: a header that cannot be read, or names no known code page, gives
// CP932, and a value that does not decode comes back not exact.

#include <string_view>

#include "platform/code_page.h"

namespace tolvaner::engine {

struct DxfTextEncoding {
    bool utf8 = false;
    int codePage = platform::kCodePage932;  // when not utf8: 874, 932, 936, 949, 950, 1250 to 1258

    bool operator==(const DxfTextEncoding&) const = default;
};

// By the values of the header variables $ACADVER and $DWGCODEPAGE as written
// (empty when absent): UTF-8 from AC1021 on; otherwise the code page of
// "ANSI_932" or "DOS932" (932), "ANSI_874", "ANSI_936", "ANSI_949",
// "ANSI_950" or "ANSI_1250" to "ANSI_1258", letters in either case and
// blanks around the value allowed; otherwise 932.
DxfTextEncoding EncodingOfDrawing(std::string_view acadVersion, std::string_view dwgCodePage);

// The same, with the two variables as the file's head reader finds them
// (DxfRecords::ReadHead, the one reader of a head): in the HEADER section
// when it is the first section, pair by pair from the first line, a value
// line never read as a code; the walk ends at the first line that should be
// a group code and is none. For the callers that have no head read already.
DxfTextEncoding EncodingOfHead(std::string_view fileBytes);

// A value of the drawing as UTF-8 text. In a file that is not UTF-8 an
// escape "\U+XXXX" (four hex digits) stands for that character, as the CAD
// programs write what the code page cannot hold. Not exact when the bytes
// do not decode (what did not decode is U+FFFD in the text).
platform::ConvertedText DecodeDxfText(std::string_view bytes, DxfTextEncoding encoding);

}  // namespace tolvaner::engine
