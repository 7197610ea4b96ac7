// The application's style over Fusion (ui/toolkit/application_style.h): the
// menu bar's overflow button gets its icon only when something asks for it,
// and then it is Fusion's own, in every size, mode and scale it is drawn in.

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <memory>

namespace tolvaner::ui::testing {
namespace {

// What an icon draws into a square of `side` pixels at `scale`.
QImage Painted(const QIcon& icon, int side, qreal scale, QIcon::Mode mode) {
    QImage image(QSize(side, side) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(0, 0, side, side), Qt::AlignCenter, mode);
    return image;
}

// Under the tests' style, set as the program sets it (tests/ui/main.cpp).
TEST(ApplicationStyle, MenuBarOverflowButtonHasFusionsIcon) {
    QMenuBar bar;
    const auto* button = bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(button, nullptr);
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QIcon expected =
        fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &bar);
    const QIcon icon = button->icon();
    ASSERT_FALSE(expected.isNull());
    EXPECT_FALSE(icon.isNull());
    for (const QIcon::Mode mode :
         {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
        SCOPED_TRACE(static_cast<int>(mode));
        EXPECT_EQ(icon.availableSizes(mode), expected.availableSizes(mode));
        for (const int side : {8, 16, 20, 32, 64}) {
            SCOPED_TRACE(side);
            EXPECT_EQ(icon.actualSize(QSize(side, side), mode),
                      expected.actualSize(QSize(side, side), mode));
            for (const qreal scale : {1.0, 1.5, 2.0}) {
                EXPECT_EQ(icon.pixmap(QSize(side, side), scale, mode).toImage(),
                          expected.pixmap(QSize(side, side), scale, mode).toImage());
                EXPECT_EQ(Painted(icon, side, scale, mode), Painted(expected, side, scale, mode));
            }
        }
    }
}

}  // namespace
}  // namespace tolvaner::ui::testing
