#pragma once
// Texts are QString in the window and UTF-8 below it; every crossing is
// written out with these two.

#include <QString>
#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace tolvaner::ui::toolkit {

inline QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string ToUtf8(const QString& text) { return text.toStdString(); }

// Whether bytes are UTF-8 text that a QString gives back: a POSIX name need
// not be UTF-8 (platform/utf8.h), and QString::fromUtf8 drops a byte-order
// mark at the start.
inline bool IsUtf8Text(std::string_view bytes) {
    return platform::IsWellFormedUtf8(bytes) && !bytes.starts_with("\xEF\xBB\xBF");
}

}  // namespace tolvaner::ui::toolkit
