#include "ui/toolkit/row_list.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>
#include <utility>
#include <vector>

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

namespace {

// The rows whose text may be the widest, cheaply: a text's width estimated
// as the sum of its characters' advances (each character measured once), so
// that a folder of many thousand names is not shaped name by name. Kerning
// and shaping move the real width a little, so every row within a few
// characters of the widest estimate is measured whole; of a list of equal
// names, a bounded number.
std::vector<int> WidestCandidates(const QListWidget& list, const QFontMetrics& metrics,
                                  QHash<char16_t, int>& advances) {
    std::vector<std::pair<int, int>> estimates;  // (estimate, row)
    estimates.reserve(static_cast<std::size_t>(list.count()));
    int widest = 0;
    for (int row = 0; row < list.count(); ++row) {
        const QString text = list.item(row)->text();
        int width = 0;
        for (const QChar c : text) {
            auto found = advances.constFind(c.unicode());
            if (found == advances.cend()) {
                // A half of a surrogate pair has no advance of its own: the
                // widest full-width advance stands for it.
                const int advance = c.isSurrogate() ? metrics.horizontalAdvance(QChar(0x3000))
                                                    : metrics.horizontalAdvance(c);
                found = advances.insert(c.unicode(), advance);
            }
            width += *found;
        }
        estimates.emplace_back(width, row);
        widest = std::max(widest, width);
    }
    constexpr std::size_t kMostMeasured = 64;
    const int slack = 3 * metrics.averageCharWidth();
    std::vector<int> rows;
    for (const auto& [estimate, row] : estimates) {
        if (estimate + slack >= widest) rows.push_back(row);
        if (rows.size() == kMostMeasured) break;
    }
    return rows;
}

}  // namespace

void RowList::FitWidestRow() {
    if (count() == 0) return;
    for (int row = 0; row < count() && !uniformItemSizes(); ++row) {
        item(row)->setData(Qt::SizeHintRole, QVariant());
    }
    item(0)->setData(Qt::SizeHintRole, QVariant());
    const QFontMetrics metrics(font());
    int widestRow = 0;
    int widestText = -1;
    // A folder listed again (the settings' pattern after its folder, a
    // refresh) has the same names: their widths are taken from the last
    // filling rather than shaped again.
    QHash<QString, int> measured;
    for (const int row : WidestCandidates(*this, metrics, advances_)) {
        const QString text = item(row)->text();
        const auto known = measuredWidths_.constFind(text);
        const int width =
            known != measuredWidths_.cend() ? *known : metrics.horizontalAdvance(text);
        measured.insert(text, width);
        if (width > widestText) {
            widestText = width;
            widestRow = row;
        }
    }
    measuredWidths_ = std::move(measured);
    // That row measured whole by the delegate (icon, indent and margins).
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
    const bool wasLowered = !uniformItemSizes();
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
    // Only the few rows of a lowered list carry a size of their own: the
    // file list's thousands keep the uniform one.
    for (int row = 1; row < count() && (lowered || wasLowered); ++row) {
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
            // as the font, without the style's margins). The first row that
            // does not fit settles it: a folder of many files, whose rows
            // could never be that low, measures none.
            const int lowered = thinRoom / count();
            const QFontMetrics metrics(font());
            bool inkFits = lowered >= 2;
            for (int row = 0; row < count() && inkFits; ++row) {
                inkFits = metrics.tightBoundingRect(item(row)->text()).height() + 2 <= lowered;
            }
            if (inkFits) {
                thin = true;
                rowHeight = lowered;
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
    if (event->type() == QEvent::FontChange) {
        advances_.clear();
        measuredWidths_.clear();
    }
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
