#include "ui/toolkit/row_list.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>

namespace tolvaner::ui::toolkit {

namespace {

// Draws the rows of a list whose rows are lower than the font's line: the
// style draws the row (selection, focus), the text goes where its ink is in
// the middle of the row, so that no glyph is cut at the row's edge.
class InkCentredDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem row = option;
        initStyleOption(&row, index);
        const QString text = row.text;
        row.text.clear();
        const QWidget* widget = row.widget;
        const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &row, painter, widget);
        const QRect ink = row.fontMetrics.tightBoundingRect(text);
        const int baseline =
            option.rect.top() + (option.rect.height() - ink.height()) / 2 - ink.top();
        const int left =
            option.rect.left() + style->pixelMetric(QStyle::PM_FocusFrameHMargin, &row, widget) + 1;
        painter->save();
        painter->setFont(row.font);
        painter->setPen(row.palette.color((row.state & QStyle::State_Selected) != 0
                                              ? QPalette::HighlightedText
                                              : QPalette::Text));
        painter->drawText(QPoint(left, baseline), text);
        painter->restore();
    }
};

}  // namespace

RowList::RowList(QWidget* parent) : QListWidget(parent) {
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideNone);
    // The blank below the last whole row is the list's own: white, as the rows.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void RowList::FitWidestRow() {
    if (count() == 0) return;
    for (int row = 0; row < count() && !uniformItemSizes(); ++row) {
        item(row)->setData(Qt::SizeHintRole, QVariant());
    }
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
    // The view keeps the size of uniform rows it measured first, so rows
    // lower than the style's (a list of a few rows) each carry their size.
    const bool lowered = rowHeight != naturalRowHeight_;
    setUniformItemSizes(!lowered);
    if (lowered && inkCentred_ == nullptr) {
        plainDelegate_ = itemDelegate();
        inkCentred_ = new InkCentredDelegate(this);
        setItemDelegate(inkCentred_);
    } else if (!lowered && inkCentred_ != nullptr) {
        setItemDelegate(plainDelegate_);
        delete inkCentred_;
        inkCentred_ = nullptr;
    }
    for (int row = 1; row < count(); ++row) {
        item(row)->setData(Qt::SizeHintRole,
                           lowered ? QVariant(QSize(width, rowHeight)) : QVariant());
    }
    item(0)->setSizeHint(QSize(width, rowHeight));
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
