// Every page reads in every style the program ships with: on Linux Fusion
// (the guide's pictures) and "Windows", the base of Windows' own style, which
// stands in for it here; on Windows (under wine) "windowsvista", the style
// the program sets there, and "Windows": each list shows its rows
// (the pattern list both of "*.*" and "*.dxf", not two dots between scroll
// bars), each caption fits its control.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <string>

#include "tests/ui/window_fixture.h"
#include "ui/readability.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui::testing {
namespace {

class ReadabilityTest : public WindowFixture {
protected:
    ~ReadabilityTest() override {
        window.reset();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
};

TEST_F(ReadabilityTest, EveryPageReadsInEveryStyleTheProgramShipsWith) {
    MakeFile("C:\\図面\\1階平面図.dxf");
#ifdef _WIN32
    const QString styles[] = {QStringLiteral("windowsvista"), QStringLiteral("Windows")};
#else
    const QString styles[] = {QStringLiteral("Fusion"), QStringLiteral("Windows")};
#endif
    for (const QString& name : styles) {
        ASSERT_TRUE(QStyleFactory::keys().contains(name, Qt::CaseInsensitive)) << "no style";
        SCOPED_TRACE(toolkit::ToUtf8(name));
        QApplication::setStyle(QStyleFactory::create(name));
        OpenWindow();
        for (int page = 1; page <= 3; ++page) {
            ClickTab(page);
            for (const ControlReading& reading : ReadingsOf(window->fraTab(page - 1).Widget())) {
                EXPECT_TRUE(reading.readable)
                    << "page " << page << ": " << reading.name << " " << reading.detail;
            }
        }
        window.reset();
    }
}

}  // namespace
}  // namespace tolvaner::ui::testing
