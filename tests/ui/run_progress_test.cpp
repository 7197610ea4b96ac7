// The run's progress bar: every step painted at once, the file's name shown
// as it is.

#include "ui/run_progress.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QObject>
#include <QString>
#include <QTest>
#include <QWidget>

#include "tests/ui/event_watcher.h"

namespace tolvaner::ui::testing {
namespace {

// Qt repaints a bar by itself only when a step moves it visibly; in a long
// run one file is too small a step, and the event loop never runs to paint
// later.
TEST(RunProgressTest, EveryStepIsPaintedAtOnceInALongRun) {
    QWidget top;
    top.resize(400, 100);
    RunProgress progress(&top, QStringLiteral("prgRun"), {210, 465, 1800, 435});
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    EXPECT_FALSE(progress.Visible());
    QString painted;  // the text when the bar was last painted
    EventWatcher watcher([&](QObject*, QEvent::Type type) {
        if (type == QEvent::Paint) painted = progress.Text();
    });
    progress.Widget()->installEventFilter(&watcher);

    progress.Start(260);
    EXPECT_TRUE(progress.Visible());
    EXPECT_EQ(progress.Value(), 0);
    for (int i = 1; i <= 260; ++i) {
        const QString name = QStringLiteral("f%1.dxf").arg(i);
        progress.Step(i, name);
        const QString expected = QString::number(i) + QStringLiteral(" / 260  ") + name;
        ASSERT_EQ(progress.Text().toStdString(), expected.toStdString());
        ASSERT_EQ(painted.toStdString(), expected.toStdString());
        ASSERT_EQ(progress.Value(), i - 1) << "the file in hand is not done yet";
    }
    progress.Finish();
    EXPECT_FALSE(progress.Visible());
}

// A name with the bar's format placeholders in it is shown as it is.
TEST(RunProgressTest, ShowsANameAsItIs) {
    QWidget top;
    RunProgress progress(&top, QStringLiteral("prgRun"), {0, 0, 3000, 435});
    progress.Start(2);
    progress.Step(2, QStringLiteral("50%v%m%p.dxf"));
    EXPECT_EQ(progress.Widget()->TextLines().join(QString()).toStdString(), "2 / 2  50%v%m%p.dxf");
}

}  // namespace
}  // namespace tolvaner::ui::testing
