#include "ui/toolkit/application_style.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QMenuBar>
#include <QPaintDevice>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <optional>

namespace tolvaner::ui::toolkit {
namespace {

// A style's standard icon, asked of the style when it is first used: every
// question goes to that icon, as QIcon would put it to the icon's own engine.
class DeferredStandardIcon : public QIconEngine {
public:
    DeferredStandardIcon(const QStyle* style, QStyle::StandardPixmap which,
                         Qt::LayoutDirection direction)
        : style_(style), which_(which), direction_(direction) {}

    // As Qt's pixmap engine, which the style's standard icons are made of,
    // draws: the pixmap for the rect at the device's pixel ratio, into the rect.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const QPaintDevice* device = painter->device();
        const qreal ratio =
            device != nullptr ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(QRectF(rect), Icon().pixmap(rect.size(), ratio, mode, state), QRectF());
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // QIcon::pixmap gives the size in device pixels; QIcon takes it in
        // the icon's own and multiplies it again.
        return Icon().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QString iconName() override { return Icon().name(); }
    // A style's standard icon always has pixels; asked before any is read.
    bool isNull() override { return false; }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
        Icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode,
                 QIcon::State state) override {
        Icon().addFile(fileName, size, mode, state);
    }
    QIconEngine* clone() const override { return new DeferredStandardIcon(*this); }

private:
    DeferredStandardIcon(const DeferredStandardIcon&) = default;

    QIcon& Icon() {
        if (!icon_) {
            // With no option the style takes the application's direction;
            // it is the one the icon was asked in.
            QStyleOption option;
            option.direction = direction_;
            const QStyle* style = style_ != nullptr ? style_.data() : QApplication::style();
            icon_ = style->standardIcon(which_, &option, nullptr);
        }
        return *icon_;
    }

    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    Qt::LayoutDirection direction_;
    std::optional<QIcon> icon_;
};

// Fusion, with the menu bar's extension icon deferred as above.
class DeferredExtensionIconStyle : public QProxyStyle {
public:
    explicit DeferredExtensionIconStyle(QStyle* style) : QProxyStyle(style) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton && option == nullptr &&
            qobject_cast<const QMenuBar*>(widget) != nullptr) {
            return QIcon(
                new DeferredStandardIcon(baseStyle(), which, QGuiApplication::layoutDirection()));
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

}  // namespace

void SetApplicationStyle(QStyle* style) {
    if (style != nullptr &&
        style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {
        style = new DeferredExtensionIconStyle(style);
    }
    QApplication::setStyle(style);
}

}  // namespace tolvaner::ui::toolkit
