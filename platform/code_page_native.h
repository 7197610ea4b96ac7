#pragma once
// The machine's side of code_page.h, for a code page that IsKnownCodePage
// accepts: iconv in code_page_iconv.cpp, the Win32 API in code_page_win.cpp.

#include "platform/code_page.h"

namespace tolvaner::platform::native {

ConvertedText ToKnownCodePage(std::string_view utf8, int codePage);
ConvertedText FromKnownCodePage(std::string_view bytes, int codePage);

}  // namespace tolvaner::platform::native
