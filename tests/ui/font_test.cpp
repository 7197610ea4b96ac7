// Pictures and tests of the window are only worth anything when Japanese
// text is drawn: a machine without a Japanese font shows boxes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>

#include "tests/ui/element_layer_page_test_peer.h"
#include "tests/ui/frmdxf_test_peer.h"
#include "tests/ui/window_fixture.h"
#include "ui/japanese_font.h"

namespace tolvaner::ui::testing {
namespace {

// Asked of Qt's font database rather than of fontconfig, so that the check
// holds under Windows too.
TEST(JapaneseFont, IsInstalled) {
    EXPECT_FALSE(QFontDatabase::families(QFontDatabase::Japanese).isEmpty())
        << "no font with Japanese characters: install fonts-ipafont-gothic";
}

// The dialogs' font on Windows: one of Japanese Windows's own faces, or on a
// machine without them (wine, Debian) an IPA stand-in, never a Latin face.
TEST(JapaneseFont, TheWindowsDialogFontFindsAJapaneseFace) {
    const QFont font = WindowsUiFont(QApplication::font());
    const QString family = QFontInfo(font).family();
    EXPECT_TRUE(WindowsUiFamilies().contains(family))
        << "drawn with " << family.toStdString() << ", none of the Japanese UI faces";
    EXPECT_EQ(font.pointSizeF(), QApplication::font().pointSizeF());
}

class JapaneseFontTest : public WindowFixture {};

TEST_F(JapaneseFontTest, TheLayerLabelFindsAGothicFace) {
    OpenWindow();
    QLabel* label = Controls(Controls(*window).elementLayerPage).lblLayer.Widget();
    const QString family = QFontInfo(label->font()).family();
    EXPECT_TRUE(PGothicFamilies().contains(family))
        << "drawn with " << family.toStdString() << ", none of the Japanese gothic faces";
}

}  // namespace
}  // namespace tolvaner::ui::testing
