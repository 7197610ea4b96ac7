#pragma once
// Texts are QString in the window and UTF-8 below it; every crossing is
// written out with these two.

#include <QString>
#include <string>
#include <string_view>

namespace tolvaner::ui::toolkit {

inline QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string ToUtf8(const QString& text) { return text.toStdString(); }

// Whether bytes are UTF-8 text: a POSIX name need not be, and then has no
// text form that gives its bytes back.
inline bool IsUtf8Text(std::string_view bytes) { return ToUtf8(ToQString(bytes)) == bytes; }

}  // namespace tolvaner::ui::toolkit
