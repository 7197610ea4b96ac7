// Every page reads in every style the program ships with: on Linux Fusion
// (the guide's pictures) and "Windows", the base of Windows' own style, which
// stands in for it here; on Windows (under wine) "windowsvista", the style
// the program sets there, and "Windows": each list shows its rows
// (the pattern list both of "*.*" and "*.dxf", not two dots between scroll
// bars), each caption fits its control.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QStyle>
#include <QStyleFactory>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ui/frmdxf_test_peer.h"
#include "tests/ui/window_fixture.h"
#include "ui/readability.h"
#include "ui/toolkit/application_style.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui::testing {
namespace {

class ReadabilityTest : public WindowFixture {
protected:
    ~ReadabilityTest() override {
        window.reset();
        toolkit::SetApplicationStyle(QStyleFactory::create(QStringLiteral("Fusion")));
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
        toolkit::SetApplicationStyle(QStyleFactory::create(name));
        OpenWindow();
        for (int page = 1; page <= 3; ++page) {
            ClickTab(page);
            for (const ControlReading& reading :
                 ReadingsOf(Controls(*window).fraTab(page - 1).Widget())) {
                EXPECT_TRUE(reading.readable)
                    << "page " << page << ": " << reading.name << " " << reading.detail;
            }
        }
        window.reset();
    }
}

// The smoke run's report (app/main.cpp): the page in front once the event
// loop runs, then each page as it comes to the front, every line headed with
// the page.
TEST_F(ReadabilityTest, TheReportReadsEachPageAsItComesToTheFront) {
    OpenWindow();
    std::vector<std::string> reports;
    window->ReportReadability([&reports](const std::string& lines) { reports.push_back(lines); });
    QCoreApplication::processEvents();
    ClickTab(3);
    QCoreApplication::processEvents();
    ASSERT_EQ(reports.size(), 2U);
    const struct {
        const char* head;
        const char* control;
    } expected[] = {{"page1 ", "lstDxfRayer1"}, {"page3 ", "lstDstDir"}};
    for (std::size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(expected[i].head);
        std::istringstream lines(reports[i]);
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count) {
            EXPECT_EQ(line.rfind(expected[i].head, 0), 0U) << line;
        }
        EXPECT_GT(count, 0);
        EXPECT_NE(reports[i].find(expected[i].control), std::string::npos) << reports[i];
    }
}

}  // namespace
}  // namespace tolvaner::ui::testing
