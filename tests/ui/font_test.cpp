// Pictures and tests of the window are only worth anything when Japanese
// text is drawn: a machine without a Japanese font shows boxes.

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <cstdio>
#include <memory>
#include <string>

#include "tests/ui/window_fixture.h"
#include "ui/japanese_font.h"

namespace tolvaner::ui::testing {
namespace {

std::string CommandOutput(const char* command) {
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command, "r"), &pclose);
    if (!pipe) return output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) output += buffer;
    return output;
}

TEST(JapaneseFont, IsInstalled) {
    const std::string fonts = CommandOutput("fc-list :lang=ja 2>/dev/null");
    EXPECT_FALSE(fonts.empty()) << "fc-list :lang=ja lists no font: install fonts-ipafont-gothic";
}

class JapaneseFontTest : public WindowFixture {};

TEST_F(JapaneseFontTest, TheLayerLabelFindsAGothicFace) {
    OpenWindow();
    QLabel* label = window->elementLayerPage.lblLayer.Widget();
    const QString family = QFontInfo(label->font()).family();
    EXPECT_TRUE(PGothicFamilies().contains(family))
        << "drawn with " << family.toStdString() << ", none of the Japanese gothic faces";
}

}  // namespace
}  // namespace tolvaner::ui::testing
