/*
 * Splits fixtures, buffers and filter results into lists of lines and compares them as gtest
 * assertions. The SameLines forms for a buffer and for a result both end in the one for two lists,
 * which words the difference; the result form fails sooner if its bytes break the CR LF rule.
 */
#include "tests/engine/dxf_lines.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/line_ends.h"

namespace tolvaner::engine::testing {
namespace {

// Blanks and CR count in DXF lines, and CP932 bytes are no UTF-8: show them all.
std::string Escaped(std::string_view line) {
    std::string out = "\"";
    for (char ch : line) {
        // Unsigned, so that a byte such as 0x83 is not negative where char is signed and prints as
        // two hex digits.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte >= 0x7F || byte == '"' || byte == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

}  // namespace

LineList FixtureLines(std::string_view text) {
    LineList lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        const std::size_t stop = lf == std::string_view::npos ? text.size() : lf;
        lines.emplace_back(text.substr(start, stop - start));
        // Without a further LF this is one past the size, which ends the loop.
        start = stop + 1;
    }
    return lines;
}

LineList LinesOf(const DxfLineBuffer& buffer) {
    LineList lines = PlainLines(buffer.Text());
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(buffer.Count())) << "the buffer's count";
    return lines;
}

void LoadBytes(DxfLineBuffer& buffer, std::string_view bytes) {
    buffer.SpareBytes().assign(bytes);
    // ASSERT leaves only this function: a calling test runs on after the failure.
    ASSERT_TRUE(AdoptSpareBytesAsLines(buffer)) << "fixture of more than MaxLines lines";
}

std::string WithCrLf(const LineList& lines) {
    std::string bytes;
    for (const auto& line : lines) bytes += line + "\r\n";
    return bytes;
}

::testing::AssertionResult SameLines(const LineList& expected, const LineList& actual) {
    const auto [e, a] =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    if (e == expected.end() && a == actual.end()) return ::testing::AssertionSuccess();
    const auto line = static_cast<std::size_t>(e - expected.begin()) + 1;
    auto failure = ::testing::AssertionFailure();
    failure << "first difference at line " << line << ": expected "
            << (e == expected.end() ? std::string("no more lines") : Escaped(*e)) << ", got "
            << (a == actual.end() ? std::string("no more lines") : Escaped(*a)) << " ("
            << expected.size() << " lines expected, " << actual.size() << " given)";
    if (line > 1) failure << "; line " << line - 1 << " is " << Escaped(expected[line - 2]);
    return failure;
}

::testing::AssertionResult SameLines(const LineList& expected, const DxfLineBuffer& actual) {
    return SameLines(expected, LinesOf(actual));
}

::testing::AssertionResult SameLines(const LineList& expected, const ResultRuns& actual) {
    const std::string text = actual.Text();
    LineList lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            return ::testing::AssertionFailure() << "the result ends without CR LF";
        }
        lines.push_back(text.substr(start, end - start));
        // After the split at CR LF, an LF still in a line had no CR before it, as in a\nb\r\n.
        if (lines.back().find('\n') != std::string::npos) {
            return ::testing::AssertionFailure() << "line " << lines.size() << " holds a bare LF";
        }
        start = end + 2;
    }
    return SameLines(expected, lines);
}

}  // namespace tolvaner::engine::testing
