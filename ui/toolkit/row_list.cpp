#include "ui/toolkit/row_list.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <algorithm>

namespace tolvaner::ui::toolkit {

RowList::RowList(QWidget* parent) : QListWidget(parent) {
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideNone);
    // The blank below the last whole row is the list's own: white, as the rows.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void RowList::FitWidestRow() {
    if (count() == 0) return;
    item(0)->setData(Qt::SizeHintRole, QVariant());
    // The widest text by the font, then its row measured whole by the
    // delegate (icon, indent and margins included).
    const QFontMetrics metrics(font());
    int widestRow = 0;
    int widestText = -1;
    for (int row = 0; row < count(); ++row) {
        const int width = metrics.horizontalAdvance(item(row)->text());
        if (width > widestText) {
            widestText = width;
            widestRow = row;
        }
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QAbstractItemDelegate* delegate = itemDelegate();
    const int height = delegate->sizeHint(option, model()->index(0, 0)).height();
    int width = 0;
    // The delegate of the folder list indents rows by their level: the widest
    // text need not make the widest row there, so the deepest rows count too.
    for (int row : {widestRow, count() - 1}) {
        width = std::max(width, delegate->sizeHint(option, model()->index(row, 0)).width());
    }
    width = std::max(width, widestText + metrics.averageCharWidth());
    naturalRowHeight_ = height;
    const int rowHeight = FittedRowHeight();
    // In the thin frame the rows are as wide as the list where the widest
    // text fits there: the style's margins around it would call for a
    // horizontal scroll bar that the list has no room for.
    if (frameStyle() == (QFrame::Box | QFrame::Plain) && widestText + 4 <= this->width() - 2) {
        width = std::min(width, this->width() - 2);
    }
    item(0)->setSizeHint(QSize(width, rowHeight));
    // The view keeps the size of uniform rows it measured first: lower rows
    // are laid out again, or the old height would call for scroll bars.
    if (rowHeight != naturalRowHeight_) doItemsLayout();
    KeepWholeRows();  // the first rows of a list that was empty
}

int RowList::FittedRowHeight() {
    const int rows = count() * naturalRowHeight_;
    const int styleFrame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int thinRoom = height() - 2;
    int rowHeight = naturalRowHeight_;
    bool thin = false;
    if (count() > 0 && rows > height() - 2 * styleFrame) {
        if (rows <= thinRoom) {
            thin = true;
        } else {
            // Rows as high as the room allows, while the ink of every row's
            // text still fits in one (a Windows list box's rows are as high
            // as the font, without the style's margins).
            const QFontMetrics metrics(font());
            int ink = 0;
            for (int row = 0; row < count(); ++row) {
                ink = std::max(ink, metrics.tightBoundingRect(item(row)->text()).height());
            }
            if (ink + 2 <= thinRoom / count()) {
                thin = true;
                rowHeight = thinRoom / count();
            }
        }
    }
    const int shape = thin ? (QFrame::Box | QFrame::Plain) : (QFrame::StyledPanel | QFrame::Sunken);
    if (frameStyle() != shape) {
        setFrameStyle(shape);
        setLineWidth(1);
    }
    return rowHeight;
}

void RowList::changeEvent(QEvent* event) {
    QListWidget::changeEvent(event);
    if ((event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) &&
        count() > 0) {
        FitWidestRow();
    }
}

void RowList::updateGeometries() {
    QListWidget::updateGeometries();
    KeepWholeRows();
}

void RowList::KeepWholeRows() {
    const int row = count() > 0 ? sizeHintForRow(0) : 0;
    // The room the rows have: the viewport with the margin given back.
    const int room = viewport()->height() + bottomMargin_;
    const int margin = row > 0 && room > row ? room % row : 0;
    if (margin == bottomMargin_) return;
    bottomMargin_ = margin;
    setViewportMargins(0, 0, 0, margin);
}

bool RowList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (!index.isValid()) {
            QToolTip::hideText();
            return true;
        }
        const QString text = toolTipOf ? toolTipOf(index.row()) : item(index.row())->text();
        QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
        return true;
    }
    return QListWidget::viewportEvent(event);
}

}  // namespace tolvaner::ui::toolkit
