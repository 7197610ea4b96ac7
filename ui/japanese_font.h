#pragma once
// The font families of the window, Japanese gothic faces first as a Japanese
// Windows system has them, then the IPA faces that stand in for them where
// they are missing (fonts-ipafont-gothic on Debian).

#include <QFont>
#include <QStringList>

namespace tolvaner::ui {

// "ＭＳ Ｐゴシック" under its Japanese and its Latin name, then the stand-ins.
inline QStringList PGothicFamilies() {
    return {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
            QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")};
}

// The faces of a Japanese Windows system's own dialogs, newest first (Yu
// Gothic UI from Windows 8.1, Meiryo UI from Vista, MS UI Gothic always),
// then the stand-ins. The window's form keeps its own font; these are for
// what the form does not set (the dialogs), as a Japanese Windows program has.
inline QStringList WindowsUiFamilies() {
    return {QStringLiteral("Yu Gothic UI"), QStringLiteral("Meiryo UI"),
            QStringLiteral("MS UI Gothic"), QStringLiteral("IPAPGothic"),
            QStringLiteral("IPAGothic")};
}

// The system's dialog font (its size) in the first of those faces present.
inline QFont WindowsUiFont(const QFont& systemFont) {
    QFont font = systemFont;
    font.setFamilies(WindowsUiFamilies());
    return font;
}

inline QFont JapaneseFont(qreal pointSize) {
    QFont font;
    font.setFamilies(PGothicFamilies());
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

}  // namespace tolvaner::ui
