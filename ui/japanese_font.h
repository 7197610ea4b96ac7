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
