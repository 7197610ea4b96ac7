// Every page reads in every style the program ships with: Fusion (the
// guide's pictures, Linux) and Windows' own ("windowsvista" where its plugin
// is, under wine; "Windows", its base, everywhere): each list shows its rows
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
    for (const QString& name :
         {QStringLiteral("Fusion"), QStringLiteral("Windows"), QStringLiteral("windowsvista")}) {
        if (!QStyleFactory::keys().contains(name, Qt::CaseInsensitive)) continue;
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
