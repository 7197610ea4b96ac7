/*
 * Splits the text at each LF and converts line by line; an unfinished last line gains an ending
 * too: "a\nb" becomes "a\r\nb\r\n".
 */
#include "tests/support/code_page_lines.h"

#include "platform/code_page.h"

namespace tolvaner::support {

std::string CodePageLines(std::string_view utf8) {
    std::string bytes;
    while (!utf8.empty()) {
        const std::size_t lf = utf8.find('\n');
        bytes += platform::ToCodePage(utf8.substr(0, lf)).text;
        bytes += "\r\n";
        utf8.remove_prefix(lf == std::string_view::npos ? utf8.size() : lf + 1);
    }
    return bytes;
}

}  // namespace tolvaner::support
