// The window tests run on Qt's offscreen platform unless told otherwise; test
// discovery runs this program without the tests' environment, so it is set
// here.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "ui/toolkit/application_style.h"

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // One look on every machine, so that sizes the style decides are the same.
    tolvaner::ui::toolkit::SetApplicationStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
